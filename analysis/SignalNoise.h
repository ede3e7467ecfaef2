#pragma once

#include "analysis/CurvePoint.h"

#include <optional>
#include <span>
#include <vector>

namespace analysis {

// The high-frequency noise of an applanation signal between its two peaks: what
// is left after a half-width-7 smoothing and a straight-line fit, relative to
// the peaks' mean height, to one decimal. 0 when fewer than 5 samples lie
// between the peaks; nothing when the peaks have no height (or the curve is
// not of 400 samples, or pressureMaximum is outside it).
std::optional<double> HighFrequencyNoise(std::span<const CurvePoint> applanation, int pressureMaximum);

// values less their mean (mode 0) or less their least-squares line over the
// positions 1..n (mode 1).
std::vector<double> RemoveTrend(std::span<const double> values, int mode);

}  // namespace analysis
