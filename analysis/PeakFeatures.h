#pragma once

#include <array>
#include <cstdint>

namespace analysis {

// The shape of one applanation peak, measured on its segments above 25 % and
// above 50 % of its height.
struct PeakFeatures {
    double Index = 0;    // 0 to 10: 10 for a peak without setbacks
    double Area = 0;     // area above the 25 % cut
    double Aspect = 0;   // height above the cut per sample of width
    double USlope = 0;   // rise slope
    double DSlope = 0;   // fall slope
    double Width = 0;    // samples above the cut
    double Height = 0;   // height above the cut
    double Dive = 0;     // rise of the last unbroken climb into the peak
    double Path = 0;     // 100 x path length per area
    double MSlew = 0;    // largest single step before the peak
    double Slew = 0;     // mean slope of the last unbroken climb
    double Noise = 0;    // high-frequency noise of the whole signal (first peak only)
    double Area50 = 0;   // the same measures at the 50 % cut
    double Aspect50 = 0;
    double USlope50 = 0;
    double DSlope50 = 0;
    double Width50 = 0;
    double Height50 = 0;
    double Path50 = 0;
    std::int16_t EndLevel = 0;  // mean of the signal's end samples + 30; 0 on the first
                                // peak marks an unusable reading
};

// Element 0: the inward peak, before the pressure maximum; element 1: the outward one.
using PeakPair = std::array<PeakFeatures, 2>;

}  // namespace analysis
