#pragma once

#include "analysis/CurvePoint.h"
#include "analysis/PeakFeatures.h"

#include <QString>
#include <span>

namespace analysis {

// The waveform side of a new reading, each step once: the features, WS from
// them and their stored text.
struct WaveformAnalysis {
    bool measured = false;  // false: the features could not be measured, WS is 0
    PeakPair peaks{};
    double ws = 0;          // as the score routine gives it
    QString indexes;        // the stored text of the 37 parameters
};

WaveformAnalysis AnalyseWaveform(std::span<const CurvePoint> applanation, std::span<const CurvePoint> pressure,
                                 float IOPg);

}  // namespace analysis
