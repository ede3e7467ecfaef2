#include "analysis/CurvePoint.h"

namespace analysis {

Curve CurveFromSamples(std::span<const std::int16_t, kSampleCount> samples) {
    Curve curve;
    for (std::size_t i = 0; i < kSampleCount; ++i)
        curve[i] = CurvePoint{SampleTime(i), static_cast<float>(samples[i])};
    return curve;
}

}  // namespace analysis
