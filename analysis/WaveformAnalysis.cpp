/*
 * Runs one reading through features, score and text in that order, because the last two read the
 * peaks the first step fills, all zero after a failure.
 */
#include "analysis/WaveformAnalysis.h"

#include "analysis/WaveformParameters.h"
#include "analysis/WaveformScore.h"

namespace analysis {

WaveformAnalysis AnalyseWaveform(std::span<const CurvePoint> applanation, std::span<const CurvePoint> pressure,
                                 float IOPg) {
    WaveformAnalysis w;
    w.measured = computeWaveformFeatures(applanation, pressure, IOPg, w.peaks);
    w.ws = CalculateWaveformScore(w.peaks);
    w.indexes = FormatIndexes(w.peaks);
    return w;
}

}  // namespace analysis
