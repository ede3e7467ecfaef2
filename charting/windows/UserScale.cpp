/*
 * Judges whether a typed scale can be drawn, testing both ranges before counting steps.
 */
#include "charting/windows/UserScale.h"

namespace charting {

namespace {

constexpr double MaxStepsPerAxis = 50;

bool fits(double min, double max, double step) {
    return max > min && (max - min) >= step && step > 0;
}

}  // namespace

ScaleVerdict CheckUserScale(const UserScale& s) {
    // Ruling out steps of zero or less here keeps the divisions below valid. From 0 to 100, step 2
    // gives 50 steps and passes; step 1 gives 100 and is refused.
    if (!fits(s.minX, s.maxX, s.stepX) || !fits(s.minY, s.maxY, s.stepY))
        return ScaleVerdict::NotCompatible;
    if ((s.maxY - s.minY) / s.stepY > MaxStepsPerAxis) return ScaleVerdict::StepYTooSmall;
    if ((s.maxX - s.minX) / s.stepX > MaxStepsPerAxis) return ScaleVerdict::StepXTooSmall;
    return ScaleVerdict::Accepted;
}

}  // namespace charting
