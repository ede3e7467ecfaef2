/*
 * Measures the fast ripple an applanation signal carries between its two peaks. HighFrequencyNoise
 * finds the peaks on a smoothed copy realigned with the raw samples, one up to the pressure
 * maximum and one after it. It then takes raw minus smoothed between them, passes that through
 * RemoveTrend and scales what remains by the number of samples and the peaks' height.
 */
#include "analysis/SignalNoise.h"

#include "analysis/PeakShape.h"
#include "core/Numbers.h"

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

constexpr int kNoiseSmoothing = 7;

// The signal smoothed with half-width 7 and moved back by its lag of 7 samples;
// the last 7 points keep their smoothed values.
std::vector<double> alignedSmoothing(std::span<const CurvePoint> applanation) {
    Curve smoothed{};
    SmoothApplanation(applanation, smoothed, kNoiseSmoothing);
    std::vector<double> shifted(kSampleCount);
    // Without the shift the peaks would be found 7 samples late and the residue would compare
    // different positions: shifted[100] is smoothed[107], and from index 393 on there is no later
    // sample to take.
    for (std::size_t i = 0; i < kSampleCount; ++i)
        shifted[i] = i + kNoiseSmoothing < kSampleCount ? smoothed[i + kNoiseSmoothing].Y : smoothed[i].Y;
    return shifted;
}

}  // namespace

std::vector<double> RemoveTrend(std::span<const double> values, int mode) {
    std::vector<double> result(values.begin(), values.end());
    const double n = static_cast<double>(values.size());
    if (values.empty()) return result;
    if (mode == 0) {
        double sum = 0;
        for (double v : values) sum += v;
        for (double& v : result) v -= sum / n;
        return result;
    }
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double x = static_cast<double>(i + 1);
        sx += x;
        sy += values[i];
        sxy += x * values[i];
        sxx += x * x;
    }
    // The values 3, 5, 7 give sx 6, sy 15, sxy 34 and sxx 14, hence slope 12 / 6 = 2 and intercept
    // 6 / 6 = 1, which leaves zeros.
    const double slope = (n * sxy - sy * sx) / (n * sxx - sx * sx);
    const double intercept = (sxx * sy - sx * sxy) / (sxx * n - sx * sx);
    if (!std::isfinite(slope) || !std::isfinite(intercept)) return result;  // one value: no line
    for (std::size_t i = 0; i < values.size(); ++i)
        result[i] -= slope * static_cast<double>(i + 1) + intercept;
    return result;
}

std::optional<double> HighFrequencyNoise(std::span<const CurvePoint> applanation, int pmax) {
    const int last = static_cast<int>(kSampleCount) - 1;
    if (applanation.size() != kSampleCount || pmax < 0 || pmax >= last) return std::nullopt;
    const std::vector<double> shifted = alignedSmoothing(applanation);
    const std::span<const double> all(shifted);
    const int c = IndexOfMaximum(all.first(static_cast<std::size_t>(pmax) + 1));
    // The second peak's position counts from 1 after the pressure maximum.
    const std::span<const double> after = all.subspan(static_cast<std::size_t>(pmax) + 1);
    const int q = IndexOfMaximum(after);
    // With no positive value at the second maximum, the range ends at pmax itself.
    const int e = after[q] > 0 ? pmax + 1 + q : pmax;

    double start = 0;
    for (int i = 0; i < 20; ++i) start += applanation[i].Y;
    const double mean = start / 20.0;

    std::vector<double> residue;
    residue.reserve(static_cast<std::size_t>(std::max(0, e - c - 9)));
    // The samples next to each peak stay out: peaks at 100 and 200 leave 105 to 195, which is 91
    // values.
    for (int j = c + 5; j <= e - 5; ++j)
        residue.push_back((applanation[j].Y - mean) - (shifted[j] - mean));
    const double n = static_cast<double>(residue.size());
    if (residue.size() < 5) return 0.0;

    double squares = 0;
    for (double r : RemoveTrend(residue, 1)) squares += r * r;
    const double height = ((shifted[c] - mean) + (shifted[e] - mean)) / 2.0;
    if (height == 0) return std::nullopt;
    // A root of 61.7 over 100 values and height 300 gives 617 / 50 = 12.34, rounded to 12 and
    // returned as 1.2.
    const double scaled = std::sqrt(squares) * 10.0 / (n * height / 600.0);
    if (!std::isfinite(scaled)) return std::nullopt;
    return static_cast<double>(app::RoundHalfEven(scaled)) / 10.0;
}

}  // namespace analysis
