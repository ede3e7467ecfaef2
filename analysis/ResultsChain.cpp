/*
 * Turns the applanation and pressure samples of one reading into calibrated eye pressures and
 * related results. The order is fixed: the pressure loses its baseline, its maximum then steers
 * the smoothing of the applanation signal, and the smoothed signal yields one peak on each side of
 * that maximum. The pressure interpolated at each peak goes through the calibration, and the
 * outcome is range-checked. The corrected and filtered curves are written into the caller's
 * buffers even when the reading is rejected, whereas the result record is touched only once
 * calibration has succeeded. CalculateResults adds the user messages to this chain.
 */
#include "analysis/ResultsChain.h"

#include "core/Numbers.h"
#include "core/Prompts.h"
#include "core/Sorting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace analysis {

namespace {

constexpr int kTapCount = 15;

// The instrument's smoothing weights: a short rise over 5 taps to the heaviest
// (index 4), then a long fall over 10. Every constant and every step is rounded
// to single, as the weights have always been computed.
struct FilterTaps {
    std::array<float, kTapCount> tap{};
    double sum = 0;  // the normaliser, summed in double
    FilterTaps() {
        const float rise0 = app::ToSingle(1.0 / 15.0);
        const float riseStep = app::ToSingle(3.3 / 15.0);
        const float fall0 = app::ToSingle(13.0 / 15.0);
        const float fallStep = app::ToSingle(1.3 / 15.0);
        for (int k = 0; k < kTapCount; ++k) {
            // The weights climb from 0.067 to 0.947 at index 4, then drop from 0.867 to 0.087 at
            // index 14; their sum is about 7.3.
            tap[k] = k <= 4 ? rise0 + static_cast<float>(k) * riseStep
                            : fall0 - static_cast<float>(k - 5) * fallStep;
            sum += tap[k];
        }
    }
};

const FilterTaps& filterTaps() {
    static const FilterTaps taps;
    return taps;
}

int lastIndex(std::span<const CurvePoint> curve) { return static_cast<int>(curve.size()) - 1; }

// The last index of the highest corrected pressure.
int lastPressureMaximum(std::span<const CurvePoint> corrected) {
    std::int64_t highest = 0;
    int at = 0;
    for (int i = 0; i <= lastIndex(corrected); ++i) {
        // The >= moves on through a flat top, so a maximum held from sample 180 to 185 gives 185,
        // where FirstIndexOfHighest gives 180. A curve of zeros gives the last index, which leaves
        // no range for the second peak.
        if (corrected[i].Y >= highest) {
            highest = RoundedSample(corrected[i].Y);
            at = i;
        }
    }
    return at;
}

// The first position of the highest filtered value in first..last, or 0 when no
// value there is above 0.
int firstPeakIn(std::span<const CurvePoint> filtered, int first, int last) {
    float highest = 0;
    int at = 0;
    for (int i = first; i <= last; ++i) {
        if (filtered[i].Y > highest) {
            highest = filtered[i].Y;
            at = i;
        }
    }
    return at;
}

// Weighted mean of the 15 samples starting at from, all of which the caller must keep inside the
// curve.
float filteredAt(std::span<const CurvePoint> applanation, int from, bool mirrored) {
    const FilterTaps& taps = filterTaps();
    float acc = 0;
    for (int j = 0; j < kTapCount; ++j) {
        // Mirrored, the heaviest tap falls on j = 10 instead of 4. Callers start 10 or 4 samples
        // early to match, so it lands on the sample being filtered either way.
        const float weight = mirrored ? taps.tap[kTapCount - 1 - j] : taps.tap[j];
        acc += weight * applanation[from + j].Y;
    }
    return app::ToSingle(acc / taps.sum);
}

bool allFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// a1 and a2 are the inward and outward pressures in mmHg; the other four are derived from them and
// stay in double until stored.
struct Calibrated {
    double a1, a2, iopg, ch, iopcc, crf;
};

// The slopes divide as multiplications by their reciprocals; the offsets of IOPg
// and IOPcc are true divisions subtracted after the scaling.
std::optional<Calibrated> calibrate(double p1, double p2, const Calibration& c) {
    // These four slopes are divisors below, so a zero in one of them rejects the reading.
    if (c.m_ABC == 0 || c.m_ABC_Out == 0 || c.m_K6 == 0 || c.m_K7 == 0) return std::nullopt;
    Calibrated r{};
    // With slope 2 and offset 10 for both directions, p1 = 70 and p2 = 50 give a1 = 30 and a2 =
    // 20; m_K6 = 1 and b_K6 = 0 then make iopg 25 and ch 10.
    r.a1 = (p1 - c.b_ABC) * (1.0 / c.m_ABC);
    r.a2 = (p2 - c.b_ABC_Out) * (1.0 / c.m_ABC_Out);
    r.iopg = (r.a1 + r.a2) / 2.0 * (1.0 / c.m_K6) - c.b_K6 / c.m_K6;
    r.ch = (r.a1 - r.a2) * (1.0 / c.m_K6);
    r.iopcc = (r.a2 - c.iop_cc_coef * r.a1) * (1.0 / c.m_K7) - c.b_K7 / c.m_K7;
    r.crf = (r.a1 - c.crf_coef * r.a2) * (1.0 / c.m_K6) - c.b_PP;
    // The single results must be finite too: a huge double overflows a single.
    if (!allFinite({r.a1, r.a2, app::ToSingle(r.iopg), app::ToSingle(r.ch),
                    app::ToSingle(r.iopcc), app::ToSingle(r.crf)}))
        return std::nullopt;
    return r;
}

std::optional<double> pressureAtPeak(std::span<const CurvePoint> filtered,
                                     std::span<const CurvePoint> corrected, int k) {
    // The interpolation needs a neighbour on both sides. The filtered curve supplies the peak's
    // shape, the corrected curve the pressure.
    if (k < 1 || k + 1 > lastIndex(filtered)) return std::nullopt;
    return InterpolatePressure(corrected, k, filtered[k - 1].Y, filtered[k].Y, filtered[k + 1].Y);
}

}  // namespace

void RemovePressureBaseline(std::span<const CurvePoint> pressure, std::span<CurvePoint> corrected) {
    // Only the length both curves share is processed; corrected samples beyond it keep their
    // values.
    const std::size_t count = std::min(pressure.size(), corrected.size());
    if (count == 0) return;
    std::array<std::int32_t, 11> first{};
    const int taken = static_cast<int>(std::min<std::size_t>(11, count));
    for (int i = 0; i < taken; ++i) first[i] = app::RoundHalfEvenToInt(pressure[i].Y);
    // Sorts just the slots that were filled; on a short curve the unused zeros would otherwise
    // shift the median.
    app::QuickSortLongs(first, 0, taken - 1);
    const std::int32_t baseline = first[taken / 2];  // the median: element 5 of 11
    for (std::size_t i = 0; i < count; ++i) {
        // With a baseline of 100, a sample of 130 becomes 30 and one of 97 becomes 0. Negative
        // values are cut because the later maximum searches start from 0.
        const float y = app::ToSingle(static_cast<double>(pressure[i].Y) - baseline);
        corrected[i] = CurvePoint{pressure[i].X, y < 0 ? 0.0f : y};
    }
}

bool FilterApplanation(std::span<const CurvePoint> applanation, std::span<CurvePoint> filtered,
                       std::span<const CurvePoint> pressure) {
    const int last = lastIndex(applanation);
    if (last < 0 || filtered.size() < applanation.size() || pressure.size() < applanation.size())
        return false;
    // The pressure maximum decides where the weights flip, so the pressure curve must be final
    // before this call.
    const int pmax = FirstIndexOfHighest(pressure.first(applanation.size()));
    for (int i = 0; i <= last; ++i) filtered[i].X = SampleTime(static_cast<std::size_t>(i));

    // Rising stretch: the heaviest tap on sample i, 4 samples before it, 10 after.
    const int riseEnd = pmax + 9;
    for (int i = 4; i <= riseEnd; ++i) {
        if (i + 10 > last) return false;  // would read past the last sample
        filtered[i].Y = filteredAt(applanation, i - 4, false);
    }
    // Falling stretch: the same weights mirrored, the long side before the sample.
    for (int i = riseEnd + 1; i <= last - 7; ++i)
        filtered[i].Y = filteredAt(applanation, i - 10, true);
    // Y of the first four and the last seven samples is left as the caller passed it, as the taps
    // do not fit there.
    return true;
}

std::optional<double> InterpolatePressure(std::span<const CurvePoint> pressure, int peakIndex,
                                          float before, float at, float after) {
    const int k = peakIndex;
    if (k < 1 || k + 1 > lastIndex(pressure)) return std::nullopt;
    // Pressures enter the interpolation as whole numbers.
    const auto sample = [&](int i) { return static_cast<double>(app::RoundHalfEven(pressure[i].Y)); };
    const double a = before, s = at, b = after;
    if (a > b) {  // the peak leans towards k - 1
        // The apex is that of a symmetric triangle through the three values, its sides as steep as
        // the steeper one. For 8, 10, 6 c is -0.25, so the apex lies a quarter sample before k;
        // pressures of 220 at k - 1 and 200 at k give 205.
        const double c = s == b ? 0.0 : (b - a) / (2.0 * (s - b));
        return sample(k) * (1.0 + c) - c * sample(k - 1);
    }
    // Equal neighbours put the apex on k itself and return its pressure unchanged; the test of s
    // against a avoids a division by zero.
    const double c = (a == b || s == a) ? 0.0 : (b - a) / (2.0 * (s - a));
    return c * sample(k + 1) + (1.0 - c) * sample(k);
}

bool CheckResults(MeasureSummary& r) {
    // Reset first, since the record may hold the flag of an earlier calculation.
    r.CHClipped = false;
    if (r.IOPg < 0) r.IOPg = 0;
    if (r.IOPcc < 0) r.IOPcc = 0;
    if (r.CRF < 0) r.CRF = 0;
    if (r.CH < 0) {
        r.CH = 0;
        r.CHClipped = true;
    }
    const auto within = [](float v, float lo, float hi) { return lo <= v && v <= hi; };
    // Runs on the clipped values, so a result that was negative is now 0 and still fails the lower
    // limit of 2. The record stays modified when this returns false.
    return within(r.IOPg, 2, 60) && within(r.IOPcc, 2, 60) && within(r.CH, 2, 25) &&
           within(r.CRF, 2, 30);
}

double CalculateTearFilmValue(std::span<const CurvePoint> applanation) {
    if (applanation.size() < kSampleCount) return 0;
    double start = 0, end = 0;
    // Compares two windows of 30 samples, skipping sample 0. Sums of 3099 and 3000 differ by 99,
    // which gives 3.3.
    for (int i = 1; i <= 30; ++i) start += applanation[i].Y;
    for (int i = 370; i <= 399; ++i) end += applanation[i].Y;
    return app::RoundHalfEvenTo((start - end) / 30.0, 1);
}

ChainOutcome computeResults(std::span<const CurvePoint> applanation, std::span<CurvePoint> filtered,
                            std::span<const CurvePoint> pressure, std::span<CurvePoint> corrected,
                            const Calibration& coefficients, MeasureSummary& results) {
    // The tear-film window and the peak ranges are those of a full reading.
    if (applanation.size() != kSampleCount || pressure.size() != kSampleCount ||
        corrected.size() < kSampleCount)
        return ChainOutcome::Invalid;
    RemovePressureBaseline(pressure, corrected);
    if (!FilterApplanation(applanation, filtered, corrected.first(pressure.size())))
        return ChainOutcome::Invalid;
    // The buffers may be longer than the reading; trimming them keeps the last index at 399.
    const std::span<const CurvePoint> filteredIn = filtered.first(applanation.size());
    const std::span<const CurvePoint> correctedIn = corrected.first(pressure.size());

    const int last = lastIndex(filteredIn);
    const int pm = lastPressureMaximum(correctedIn);
    const int k1 = firstPeakIn(filteredIn, 4, pm);
    // Stopping at last - 8 keeps the sample after the peak inside the filtered stretch, which ends
    // at last - 7. A pressure maximum before sample 4 leaves the first range empty and k1 at 0.
    const int k2 = firstPeakIn(filteredIn, pm, last - 8);
    // A peak left at 0 (nothing above 0 in its range) has no sample before it.
    if (k1 == 0 || k2 == 0) return ChainOutcome::Invalid;
    const std::optional<double> p1 = pressureAtPeak(filteredIn, correctedIn, k1);
    const std::optional<double> p2 = pressureAtPeak(filteredIn, correctedIn, k2);
    if (!p1 || !p2) return ChainOutcome::Invalid;
    const std::optional<Calibrated> c = calibrate(*p1, *p2, coefficients);
    if (!c) return ChainOutcome::Invalid;

    // No Invalid exit follows, so a rejected reading leaves the caller's record as it was.
    results.ApplanationPressure1 = c->a1;
    results.ApplanationPressure2 = c->a2;
    results.IOPg = app::ToSingle(c->iopg);
    results.CH = app::ToSingle(c->ch);
    results.IOPcc = app::ToSingle(c->iopcc);
    results.CRF = app::ToSingle(c->crf);
    results.TearFilmValue = CalculateTearFilmValue(applanation);
    // 30 / 400 is the 0.075 ms between samples: a peak at index 160 gives 12 ms.
    results.TimeIn = app::ToSingle(static_cast<double>(k1 * 30) / 400.0);
    results.TimeOut = app::ToSingle(static_cast<double>(k2 * 30) / 400.0);
    // This chain computes no CCT values, so whatever the record held before is cleared.
    results.CCTAvg = results.CCTLowest = results.CCTSD = 0;
    return CheckResults(results) ? ChainOutcome::InRange : ChainOutcome::OutOfScale;
}

bool CalculateResults(app::Prompts& prompts, std::span<const CurvePoint> applanation,
                      std::span<CurvePoint> filtered, std::span<const CurvePoint> pressure,
                      std::span<CurvePoint> corrected, const Calibration& coefficients, MeasureSummary& results) {
    // False means that no results were written. Values out of scale still return true, because the
    // record has been filled and the user only gets a warning.
    switch (computeResults(applanation, filtered, pressure, corrected, coefficients, results)) {
    case ChainOutcome::Invalid:
        prompts.message(QStringLiteral("Invalid measurement."), app::MsgButtons::OK, app::MsgIcon::Critical);
        return false;
    case ChainOutcome::OutOfScale:
        prompts.message(QStringLiteral("Values out of scale"), app::MsgButtons::OK, app::MsgIcon::Exclamation);
        return true;
    case ChainOutcome::InRange:
        break;
    }
    return true;
}

}  // namespace analysis
