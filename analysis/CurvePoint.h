#pragma once

#include "core/Numbers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace analysis {

// One point of a signal or plotted curve. X is the time in ms, Y the value; both
// are kept in single precision like every curve sample of the program.
struct CurvePoint {
    float X = 0;
    float Y = 0;
};

// A reading holds this many pressure and applanation samples, 0.075 ms apart.
inline constexpr std::size_t kSampleCount = 400;

using Curve = std::array<CurvePoint, kSampleCount>;

// The time of sample i: the single 0.075 times the index as a single.
inline float SampleTime(std::size_t index) { return 0.075f * static_cast<float>(index); }

// The first index of the highest Y over the whole curve, the running maximum held
// as a whole number starting at 0 (so 0 when nothing is above 0).
int FirstIndexOfHighest(std::span<const CurvePoint> curve);

// RoundHalfEven, the samples' usual whole values passed straight through.
inline std::int64_t RoundedSample(double value) {
    if (value > -2147483648.0 && value < 2147483648.0) {
        const auto whole = static_cast<std::int32_t>(value);
        if (whole == value) return whole;
    }
    return app::RoundHalfEven(value);
}

// A curve from 400 raw samples (X the sample time, Y the sample).
Curve CurveFromSamples(std::span<const std::int16_t, kSampleCount> samples);

}  // namespace analysis
