/*
 * Builds curves from raw 16-bit samples and finds where a curve first peaks, for the filtering and
 * peak search built on them.
 */
#include "analysis/CurvePoint.h"

#include "core/Numbers.h"

namespace analysis {

int FirstIndexOfHighest(std::span<const CurvePoint> curve) {
    std::int64_t highest = 0;
    int at = 0;
    for (int i = 0; i < static_cast<int>(curve.size()); ++i) {
        if (curve[i].Y > highest) {
            highest = RoundedSample(curve[i].Y);
            at = i;
        }
    }
    return at;
}

Curve CurveFromSamples(std::span<const std::int16_t, kSampleCount> samples) {
    static const Curve times = [] {  // every curve's X, computed once
        Curve t{};
        for (std::size_t i = 0; i < kSampleCount; ++i) t[i].X = SampleTime(i);
        return t;
    }();
    // Copying the shared times fills X, so the loop below has only Y left to write.
    Curve curve = times;
    for (std::size_t i = 0; i < kSampleCount; ++i) curve[i].Y = static_cast<float>(samples[i]);
    return curve;
}

}  // namespace analysis
