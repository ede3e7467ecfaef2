#pragma once

#include "analysis/CurvePoint.h"
#include "analysis/PeakFeatures.h"

#include <QString>
#include <cstdint>
#include <span>

namespace analysis {

// The 37 waveform parameters of a reading: the shapes of its two applanation
// peaks, from the raw applanation and pressure curves and the reading's IOPg.

// The features without side effects. peaks is cleared first; false (with peaks
// left all zero, so the reading scores 0) when the reading cannot be measured: a
// peak too close to the pressure maximum or the curve's start, an empty or
// zero-height segment, end samples whose sum leaves 16 bits, curves not of 400.
bool computeWaveformFeatures(std::span<const CurvePoint> applanation,
                             std::span<const CurvePoint> pressure, float IOPg, PeakPair& peaks);

// The same into the program's one ApplanationPeaks record, which the score and
// the stored text read. window is set to 3 (the width the analysis works with,
// whatever the caller passed).
bool CalculateWaveformIndexes(std::span<const CurvePoint> applanation,
                              std::span<const CurvePoint> pressure, float IOPg,
                              std::int16_t& window);
bool CalculateWaveformIndexes(std::span<const CurvePoint> applanation,
                              std::span<const CurvePoint> pressure, float IOPg);

// The half-width of the smoothing for a reading's IOPg: 1 up to 25 mmHg, one more
// for every further 10 mmHg (halves round up); 0 for an IOPg no eye can have.
int SmoothingHalfWidth(float IOPg);

// The features of the last CalculateWaveformIndexes.
const PeakPair& ApplanationPeaks();

// The stored text of the 37 parameters: "0.000" values ("." always, halves to
// even), the noise in its shortest form, joined by ",".
QString FormatIndexes(const PeakPair& peaks);
QString FormatIndexes();  // of ApplanationPeaks()

// Number of values in the stored text.
inline constexpr int kWaveformIndexCount = 37;

// Value number position (0 to 36) of the stored text as that text reads back,
// without making the rest of the text.
double StoredIndexValue(const PeakPair& peaks, int position);

}  // namespace analysis
