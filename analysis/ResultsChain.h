#pragma once

#include "analysis/Calibration.h"
#include "analysis/CurvePoint.h"
#include "analysis/MeasureSummary.h"

#include <optional>
#include <span>

namespace app {
class Prompts;
}

namespace analysis {

// The results chain: one raw reading (400 pressure and 400 applanation samples
// with its calibration) to IOPg, IOPcc, CH and CRF. The caller sizes every output
// curve like the input curves.

// What the chain made of a reading, without telling anybody.
enum class ChainOutcome {
    Invalid,     // the reading cannot be analysed; results untouched
    OutOfScale,  // computed and clamped, but a result lies outside its range
    InRange,
};

// The chain without messages: fills corrected and filtered, and on anything but
// Invalid the results (IOPg to CCTSD, the applanation pressures, TearFilmValue,
// CHClipped). Invalid covers a failed filter and every reading whose peaks or
// coefficients leave the arithmetic undefined (a peak at the curve's edge, a
// zero slope, a result that is not a finite number, curves not of 400 samples).
ChainOutcome computeResults(std::span<const CurvePoint> applanation, std::span<CurvePoint> filtered,
                            std::span<const CurvePoint> pressure, std::span<CurvePoint> corrected,
                            const Calibration& coefficients, MeasureSummary& results);

// The chain as a new reading runs it, telling the caller's user through prompts:
// "Invalid measurement." (critical) and false for an invalid reading; "Values
// out of scale" (exclamation) and true when a result lies outside its range;
// true otherwise.
bool CalculateResults(app::Prompts& prompts, std::span<const CurvePoint> applanation,
                      std::span<CurvePoint> filtered, std::span<const CurvePoint> pressure,
                      std::span<CurvePoint> corrected, const Calibration& coefficients, MeasureSummary& results);

// corrected = pressure less the median of its first 11 samples, never below 0.
void RemovePressureBaseline(std::span<const CurvePoint> pressure, std::span<CurvePoint> corrected);

// The 15-tap smoothing of the applanation curve, its weights mirrored after the
// pressure maximum. Every output X is set; the Y of the first 4 and the last 7
// points keep what the caller put there. False when the pressure maximum lies so
// late that the filter would read past the end (the points before are written),
// or when the curves are not sized alike.
bool FilterApplanation(std::span<const CurvePoint> applanation, std::span<CurvePoint> filtered,
                       std::span<const CurvePoint> pressure);

// The corrected pressure at the sub-sample position of a filtered applanation
// peak at peakIndex, with before, at and after the filtered values around it.
// Nothing when the peak has no neighbour on either side.
std::optional<double> InterpolatePressure(std::span<const CurvePoint> pressure, int peakIndex,
                                          float before, float at, float after);

// Clamps negative results to 0 (CH with CHClipped) and says whether all four lie
// in their ranges: IOPg and IOPcc 2-60, CH 2-25, CRF 2-30, bounds included.
bool CheckResults(MeasureSummary& results);

// (samples 1-30 minus samples 370-399) / 30, to one decimal with halves to even.
double CalculateTearFilmValue(std::span<const CurvePoint> applanation);

}  // namespace analysis
