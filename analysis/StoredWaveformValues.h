#pragma once

#include "analysis/KeratoconusScore.h"
#include "analysis/PeakFeatures.h"

#include <QString>

#include <array>
#include <optional>

namespace analysis {

// A stored measure's values as the keratoconus analysis reads them: its four
// results, WS and the 37 values of its waveform list (Indexes).
struct StoredWaveformValues {
    double IOPg = 0, IOPcc = 0, CRF = 0, CH = 0, WS = 0;
    std::array<double, 37> items{};
};

// The values of a stored row. Nothing unless the program that stored it (the
// leading number of PCSoftware) is 3 or later, the results and WS are
// present and Indexes holds 37 values, each a "." number.
std::optional<StoredWaveformValues> ReadStoredWaveformValues(const std::optional<QString>& pcSoftware,
                                                             std::optional<double> iopg, std::optional<double> iopcc,
                                                             std::optional<double> crf, std::optional<double> ch,
                                                             std::optional<double> ws,
                                                             const std::optional<QString>& indexes);

// The seven inputs of the keratoconus score from those values, in the score's
// order: CRF, p2area, dslope1, h2, WS, p2area1, p1area.
KCFeatures KCFeaturesOf(const StoredWaveformValues& v);

// The same for a reading just analysed, from its CRF, WS and features: each
// parameter the number its stored text reads back as, the text not made.
KCFeatures KCFeaturesOf(double crf, double ws, const PeakPair& peaks);

}  // namespace analysis
