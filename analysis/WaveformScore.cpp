/*
 * Scores a reading by its weakest aspect. Each peak offers two candidates, a weighted mean of its
 * features and its Index alone, and CalculateWaveformScore returns the smallest of the four as
 * whole units of 0.0001.
 */
#include "analysis/WaveformScore.h"

#include "analysis/WaveformParameters.h"
#include "core/Numbers.h"
#include "core/Sorting.h"

#include <array>
#include <cmath>

namespace analysis {

namespace {

// The weighted mean of the peak's five feature scores, in units of 0.0001.
std::int32_t weightedCandidate(const PeakFeatures& p) {
    // The logistic maps a measure to 0 to 10 with 5 at three times its divisor, here an Area of
    // 2221.2.
    const double area = 10.0 * Logistic(p.Area / 740.4 - 3.0);
    const double aspect = 10.0 * Logistic(p.Aspect / 4.0 - 3.0);
    const double rise = 10.0 * Logistic(p.USlope / 20.67 - 3.0);
    const double fall = 10.0 * Logistic(p.DSlope / 5.67 - 3.0);
    const double sum = 0.3086 * area + 0.3211 * p.Index + 0.5706 * aspect + 0.4288 * rise + 0.5404 * fall;
    // 2.1695 is the sum of the five weights, which makes this a mean.
    return app::RoundHalfEvenToInt(sum * 10000.0 / 2.1695);
}

}  // namespace

double Logistic(double x) { return 1.0 / (1.0 + std::exp(-x)); }

double CalculateWaveformScore(const PeakPair& peaks) {
    std::array<std::int32_t, 4> candidates = {
        weightedCandidate(peaks[0]), weightedCandidate(peaks[1]),
        app::RoundHalfEvenToInt(peaks[0].Index * 10000.0), app::RoundHalfEvenToInt(peaks[1].Index * 10000.0)};
    // Ascending order puts the weakest candidate first.
    app::QuickSortLongs(candidates, 0, 3);
    if (peaks[0].EndLevel == 0) return 0;
    return candidates[0] / 10000.0;
}

double CalculateWaveformScore() { return CalculateWaveformScore(ApplanationPeaks()); }

}  // namespace analysis
