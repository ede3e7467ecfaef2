#pragma once

namespace charting {

// The axis ranges and tick steps a user types into a graph's property dialog.
struct UserScale {
    double minX = 0, maxX = 100, stepX = 10;
    double minY = 0, maxY = 100, stepY = 10;
};

enum class ScaleVerdict {
    Accepted,
    StepYTooSmall,   // more than 50 steps on the vertical axis
    StepXTooSmall,   // more than 50 steps on the horizontal axis
    NotCompatible,   // a range that is empty or inverted, or a step not inside its range
};

// A scale the chart frame can draw: each maximum above its minimum, each step
// positive and no larger than its range, at most 50 steps an axis. The
// vertical axis is judged before the horizontal one.
ScaleVerdict CheckUserScale(const UserScale& scale);

}  // namespace charting
