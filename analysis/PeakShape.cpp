#include "analysis/PeakShape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace analysis {

namespace {

double peakValue(const PeakSegment& seg) { return seg.values[seg.peak]; }
int lastOf(const PeakSegment& seg) { return static_cast<int>(seg.values.size()) - 1; }
double stepAt(const PeakSegment& seg, int i) { return seg.values[i + 1] - seg.values[i]; }

// Where the last unbroken climb into the peak starts: walk back while the steps
// rise; a falling step ends the climb after it.
int climbStart(const PeakSegment& seg) {
    int a = seg.peak - 1;
    while (stepAt(seg, a) >= 0 && a > 0) --a;
    return stepAt(seg, a) < 0 ? a + 1 : a;
}

// Raw samples are whole numbers. While every partial sum stays below 2^24 the
// single-precision sums of the smoothing are exact, so whole-number sums give the
// very same values; the triangle is then two running boxes of n + 1 samples.
// Gives the samples as whole numbers when that holds.
bool wholeSamples(std::span<const CurvePoint> curve, int n, std::span<std::int32_t> whole) {
    const double limit = 16777216.0 / (static_cast<double>(n + 1) * (n + 1));
    for (std::size_t j = 0; j < curve.size(); ++j) {
        const float y = curve[j].Y;
        if (!(std::abs(y) < limit)) return false;  // NaN too
        whole[j] = static_cast<std::int32_t>(y);
        if (static_cast<float>(whole[j]) != y) return false;  // within 2^24: whole?
    }
    return true;
}

// The triangle as two running boxes of n + 1 samples (fewer at the start), for
// the samples and for the weights alike, in one pass; each box sum is kept, so
// the one n + 1 places back is at hand.
void smoothWhole(std::span<const std::int32_t> y, std::span<CurvePoint> smoothed, int n) {
    const std::size_t width = static_cast<std::size_t>(n) + 1;
    std::array<std::int64_t, kSampleCount> boxes;
    std::int64_t box = 0, triangle = 0, weights = 0;  // weights: the same triangle over ones
    for (std::size_t j = 0; j < y.size(); ++j) {
        box += y[j];
        triangle += box;
        weights += static_cast<std::int64_t>(std::min(j + 1, width));
        if (j >= width) {
            box -= y[j - width];
            triangle -= y[j - width] + boxes[j - width];
            weights -= static_cast<std::int64_t>(std::min(j + 1 - width, width));
        }
        boxes[j] = box;
        smoothed[j] = CurvePoint{SampleTime(j), static_cast<float>(triangle) / static_cast<float>(weights)};
    }
}

void smoothInSingles(std::span<const CurvePoint> curve, std::span<CurvePoint> smoothed, int n) {
    for (int j = 0; j < static_cast<int>(curve.size()); ++j) {
        float acc = 0;
        float weights = 0;
        for (int k = 0; k <= 2 * n && j - k >= 0; ++k) {
            const float w = static_cast<float>(n + 1 - std::abs(n - k));
            acc += w * curve[j - k].Y;
            weights += w;
        }
        smoothed[j] = CurvePoint{SampleTime(static_cast<std::size_t>(j)), acc / weights};
    }
}

}  // namespace

bool SmoothApplanation(std::span<const CurvePoint> curve, std::span<CurvePoint> smoothed, int n) {
    if (smoothed.size() != curve.size() || n < 1) return false;
    // Longer curves than a reading's take the slow road to the same values.
    std::array<std::int32_t, kSampleCount> whole;
    if (curve.size() > whole.size() || !wholeSamples(curve, n, whole)) {
        smoothInSingles(curve, smoothed, n);
        return true;
    }
    smoothWhole(std::span(whole).first(curve.size()), smoothed, n);
    return true;
}

int IndexOfMaximum(std::span<const double> values) {
    double highest = 0;
    int at = 0;
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        if (values[i] > highest) {
            highest = values[i];
            at = i;
        }
    }
    return at;
}

bool RemovePeakBaseline(std::span<double> half, int peak) {
    if (half.size() < 20 || peak < 0 || peak >= static_cast<int>(half.size())) return false;
    double sum = 0;
    for (int i = 1; i <= 19; ++i) sum += half[i];
    const double mean = sum / 19.0;
    double trough = 10000;
    for (std::size_t i = static_cast<std::size_t>(peak); i < half.size(); ++i) trough = std::min(trough, half[i]);
    if (trough > 0.8 * half[peak]) trough = 0;
    const double baseline = mean > trough ? mean : trough;
    for (double& v : half) v -= baseline;
    return true;
}

std::optional<PeakSegment> ExtractPeakSegment(std::span<const double> half, int peak, float f) {
    const int last = static_cast<int>(half.size()) - 1;
    if (peak < 0 || peak > last) return std::nullopt;
    const double d = half[peak];
    PeakSegment seg;
    seg.cut = f * d;
    int l = 0;
    while (l < last && half[l] < seg.cut) ++l;
    if (l == peak) l = peak - 1;
    if (l < 0) return std::nullopt;  // a peak on the first element has no rising side
    int r = last;
    while (r > 0 && half[r] < seg.cut) --r;
    seg.values.reserve(static_cast<std::size_t>(std::max(0, r - l + 1)));
    for (int i = l; i <= r; ++i)
        if (half[i] > seg.cut) seg.values.push_back(half[i]);
    const auto at = std::find(seg.values.begin(), seg.values.end(), d);
    if (at == seg.values.end()) return std::nullopt;  // a peak not above 0
    seg.peak = static_cast<int>(at - seg.values.begin());
    return seg;
}

double CounterMovement(const PeakSegment& seg) {
    double sum = 0;
    for (int i = 0; i < seg.peak; ++i) sum += std::abs(std::min(0.0, stepAt(seg, i)));
    for (int i = seg.peak; i < lastOf(seg); ++i) sum += std::max(0.0, stepAt(seg, i));
    return sum;
}

double AreaAboveCut(const PeakSegment& seg) {
    double sum = 0;
    for (double v : seg.values)
        if (v > seg.cut) sum += v - seg.cut;
    return sum == 0 ? 1.0 : sum;
}

double PeakAspect(const PeakSegment& seg, float f) {
    return (1.0 - f) * peakValue(seg) / static_cast<double>(seg.values.size());
}

double RiseSlope(const PeakSegment& seg) {
    int first = 0;
    while (first < lastOf(seg) && seg.values[first] < seg.cut) ++first;
    const int run = seg.peak - first;
    return (peakValue(seg) - seg.values[first]) / (run == 0 ? 1 : run);
}

double FallSlope(const PeakSegment& seg) {
    int end = lastOf(seg);
    while (end > 0 && seg.values[end] < seg.cut) --end;
    const int run = lastOf(seg) - seg.peak;
    return (peakValue(seg) - seg.values[end]) / (run == 0 ? 1 : run);
}

double SegmentWidth(const PeakSegment& seg) { return static_cast<double>(seg.values.size()); }

double HeightAboveCut(const PeakSegment& seg, float f) { return (1.0 - f) * peakValue(seg); }

double PathRatio(const PeakSegment& seg) {
    double path = 0;
    for (int i = 0; i < lastOf(seg); ++i) path += std::abs(stepAt(seg, i));
    return path / AreaAboveCut(seg);
}

double MaximumSlew(const PeakSegment& seg) {
    double largest = 0;
    for (int i = 0; i < seg.peak; ++i) largest = std::max(largest, stepAt(seg, i));
    return largest;
}

double PeakDive(const PeakSegment& seg) {
    if (seg.peak == 0) return 0;
    return peakValue(seg) - seg.values[climbStart(seg)];
}

double PeakSlew(const PeakSegment& seg) {
    if (seg.peak == 0) return 0;
    const int start = climbStart(seg);
    if (start == seg.peak) return 0;
    return (peakValue(seg) - seg.values[start]) / (seg.peak - start);
}

}  // namespace analysis
