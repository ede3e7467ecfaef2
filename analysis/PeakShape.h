#pragma once

#include "analysis/CurvePoint.h"

#include <optional>
#include <span>
#include <vector>

namespace analysis {

// The building blocks of the waveform parameters: smoothing, peak search, the
// baseline under a peak, the segment above a cut and the shape measures on it.

// A triangular moving average of half-width n over the samples that end at each
// output sample (weights 1, 2, ..., n + 1, ..., 2, 1; terms before the first
// sample are left out and the weights renormalised), so the output lags by n.
// False when the curves differ in size or n is not positive.
bool SmoothApplanation(std::span<const CurvePoint> curve, std::span<CurvePoint> smoothed, int halfWidth);

// The first index whose value is above every earlier value and above 0; 0 when
// no value is above 0.
int IndexOfMaximum(std::span<const double> values);

// Subtracts from the whole half the larger of the mean of elements 1 to 19 and
// the trough after the peak (counted as 0 unless it falls to 80 % of the peak).
// False when the half is too short for the mean or the peak lies outside it.
bool RemovePeakBaseline(std::span<double> half, int peak);

// The values of a half strictly above the cut (fraction f of the peak value)
// between the first and the last crossing, with the position of the peak in it.
struct PeakSegment {
    std::vector<double> values;
    int peak = 0;
    double cut = 0;
};
// Nothing when the peak sits on the half's first element, the peak value is not
// above 0, or the peak is outside the half.
std::optional<PeakSegment> ExtractPeakSegment(std::span<const double> half, int peak, float f);

// Shape measures of a segment; f is the segment's cut fraction.
double CounterMovement(const PeakSegment& seg);  // movement against the peak's direction
double AreaAboveCut(const PeakSegment& seg);     // 1 when there is none
double PeakAspect(const PeakSegment& seg, float f);
double RiseSlope(const PeakSegment& seg);
double FallSlope(const PeakSegment& seg);
double SegmentWidth(const PeakSegment& seg);
double HeightAboveCut(const PeakSegment& seg, float f);
double PathRatio(const PeakSegment& seg);        // path length per area
double MaximumSlew(const PeakSegment& seg);
double PeakDive(const PeakSegment& seg);
double PeakSlew(const PeakSegment& seg);

}  // namespace analysis
