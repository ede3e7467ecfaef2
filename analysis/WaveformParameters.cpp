/*
 * Measures the shape of the two applanation peaks of a reading. computeWaveformFeatures smooths
 * the signal, splits it at the pressure maximum, removes each half's baseline, cuts each peak at
 * 25 % and 50 % of its height and measures the cuts, then adds end levels and noise. It works only
 * on what it is given; CalculateWaveformIndexes runs it into one shared record, which has to be
 * filled before ApplanationPeaks() or the FormatIndexes() without arguments gives a reading's
 * values.
 */
#include "analysis/WaveformParameters.h"

#include "analysis/PeakShape.h"
#include "analysis/SignalNoise.h"
#include "analysis/WaveformScore.h"
#include "core/Numbers.h"

#include <limits>
#include <vector>

namespace analysis {

namespace {

// Each CalculateWaveformIndexes overwrites this record, with zeros when it fails, so a reference
// obtained earlier from ApplanationPeaks() shows the newest reading.
PeakPair applanationPeaks{};

constexpr int kLast = static_cast<int>(kSampleCount) - 1;

// One side of the signal, read from the outside towards the pressure maximum.
struct Half {
    std::vector<double> smoothed;
    std::vector<double> raw;
};

// The sample at pmax belongs to this half alone: with pmax 200 it holds samples 0 to 200, and
// secondHalf the other 199.
Half firstHalf(const Curve& smoothed, std::span<const CurvePoint> applanation, int pmax) {
    Half h;
    h.smoothed.reserve(static_cast<std::size_t>(pmax) + 1);
    h.raw.reserve(static_cast<std::size_t>(pmax) + 1);
    for (int i = 0; i <= pmax; ++i) {
        h.smoothed.push_back(smoothed[i].Y);
        h.raw.push_back(applanation[i].Y);
    }
    return h;
}

// Filled backwards, from sample 399 down to pmax + 1, so that the same peak routines can walk both
// halves from the outer end inwards. Positions in this half therefore count from the end of the
// curve.
Half secondHalf(const Curve& smoothed, std::span<const CurvePoint> applanation, int pmax) {
    Half h;
    h.smoothed.reserve(static_cast<std::size_t>(kLast - pmax));
    h.raw.reserve(static_cast<std::size_t>(kLast - pmax));
    for (int i = 0; i <= kLast - pmax - 1; ++i) {
        h.smoothed.push_back(smoothed[kLast - i].Y);
        h.raw.push_back(applanation[kLast - i].Y);
    }
    return h;
}

std::int64_t rawMaximum(const Half& h) { return RoundedSample(h.raw[IndexOfMaximum(h.raw)]); }

// Counter-movement against the area: 10 for a peak that rises and falls without
// a setback, less the more it wavers.
double indexOf(const PeakSegment& seg25) {
    // No counter-movement gives Logistic(0) = 0.5 and so 10; a ratio of 0.05 gives Logistic(2) =
    // 0.881 and about 2.4.
    return (1.0 - Logistic(40.0 * CounterMovement(seg25) / AreaAboveCut(seg25))) * 20.0;
}

using Member = double PeakFeatures::*;
// Names the fields one cut is written to, so that measureCut serves both the 25 % and the 50 %
// set.
struct CutMembers {
    Member area, aspect, uslope, dslope, width, height, path;
};
constexpr CutMembers kAt25 = {&PeakFeatures::Area,   &PeakFeatures::Aspect, &PeakFeatures::USlope,
                              &PeakFeatures::DSlope, &PeakFeatures::Width,  &PeakFeatures::Height,
                              &PeakFeatures::Path};
constexpr CutMembers kAt50 = {&PeakFeatures::Area50,   &PeakFeatures::Aspect50, &PeakFeatures::USlope50,
                              &PeakFeatures::DSlope50, &PeakFeatures::Width50,  &PeakFeatures::Height50,
                              &PeakFeatures::Path50};

// The measures every cut has; the climb measures (dive, slews) only at 25 %.
void measureCut(PeakFeatures& p, const PeakSegment& seg, float f, const CutMembers& into) {
    p.*into.area = AreaAboveCut(seg);
    p.*into.aspect = PeakAspect(seg, f);
    p.*into.uslope = RiseSlope(seg);
    p.*into.dslope = FallSlope(seg);
    p.*into.width = SegmentWidth(seg);
    p.*into.height = HeightAboveCut(seg, f);
    p.*into.path = 100.0 * PathRatio(seg);
}

void measure(PeakFeatures& p, const PeakSegment& seg25, const PeakSegment& seg50) {
    measureCut(p, seg25, 0.25f, kAt25);
    p.Dive = PeakDive(seg25);
    p.MSlew = MaximumSlew(seg25);
    p.Slew = PeakSlew(seg25);
    measureCut(p, seg50, 0.5f, kAt50);
}

// The mean of 20 end samples + 30, summed in 16 bits as the instrument's
// software always has; nothing when the sum leaves that range.
std::optional<std::int16_t> endLevel(std::span<const CurvePoint> applanation, bool atStart) {
    std::int64_t sum = 0;
    for (int i = 1; i <= 20; ++i) {
        // Reads samples 1 to 20 at the start or 399 down to 380 at the end. The running sum is
        // rounded and range-checked at each step: twenty samples of 1000 give 20000 / 20 + 30 =
        // 1030, while twenty of 1700 reach 34000 and give nothing.
        sum = RoundedSample(static_cast<double>(sum) + applanation[atStart ? i : 400 - i].Y);
        if (sum < std::numeric_limits<std::int16_t>::min() || sum > std::numeric_limits<std::int16_t>::max())
            return std::nullopt;
    }
    return static_cast<std::int16_t>(app::RoundHalfEven(static_cast<double>(sum) / 20.0 + 30.0));
}

}  // namespace

int SmoothingHalfWidth(float IOPg) {
    if (IOPg <= 22.5f) return 1;
    // The small addend lifts exact halves, which would otherwise go to the even number: 25 mmHg
    // gives 0.5, r = 1 and n = 4 / 2 = 2, where plain rounding would give r = 0 and n = 1.
    const std::int64_t r = app::RoundHalfEven((static_cast<double>(IOPg) - 22.5) / 5.0 + 0.00000001);
    const std::int64_t n = (3 + r) / 2;
    return n > kLast ? 0 : static_cast<int>(n);
}

bool computeWaveformFeatures(std::span<const CurvePoint> applanation,
                             std::span<const CurvePoint> pressure, float IOPg, PeakPair& peaks) {
    // Results are gathered in a separate record and copied only at the end, so every early return
    // leaves these zeros.
    peaks = PeakPair{};
    if (applanation.size() != kSampleCount || pressure.size() != kSampleCount) return false;
    const int n = SmoothingHalfWidth(IOPg);
    Curve smoothed{};
    if (!SmoothApplanation(applanation, smoothed, n)) return false;
    const int pmax = FirstIndexOfHighest(pressure);
    if (pmax >= kLast) return false;  // nothing after the maximum for the second peak

    Half h1 = firstHalf(smoothed, applanation, pmax);
    Half h2 = secondHalf(smoothed, applanation, pmax);
    const std::int64_t m1 = rawMaximum(h1), m2 = rawMaximum(h2);
    // The peak positions are needed before the baselines go, since RemovePeakBaseline takes them;
    // the same positions then anchor both cuts. The raw maxima above come from the unsmoothed
    // samples and are compared with the end levels further down.
    const int i1 = IndexOfMaximum(h1.smoothed), i2 = IndexOfMaximum(h2.smoothed);
    if (!RemovePeakBaseline(h1.smoothed, i1) || !RemovePeakBaseline(h2.smoothed, i2)) return false;
    const auto seg25a = ExtractPeakSegment(h1.smoothed, i1, 0.25f);
    const auto seg50a = ExtractPeakSegment(h1.smoothed, i1, 0.5f);
    const auto seg25b = ExtractPeakSegment(h2.smoothed, i2, 0.25f);
    const auto seg50b = ExtractPeakSegment(h2.smoothed, i2, 0.5f);
    if (!seg25a || !seg50a || !seg25b || !seg50b) return false;

    PeakPair result{};
    result[0].Index = indexOf(*seg25a);
    result[1].Index = indexOf(*seg25b);
    measure(result[0], *seg25a, *seg50a);
    measure(result[1], *seg25b, *seg50b);

    const auto e1 = endLevel(applanation, true), e2 = endLevel(applanation, false);
    if (!e1 || !e2) return false;
    // Only the first peak's EndLevel carries the unusable mark: with e1 = 1030 and m1 = 900 it
    // becomes 0, and the score is then 0 although this function still returns true.
    result[1].EndLevel = *e2;
    // A peak that does not rise above the signal's end level marks the reading unusable.
    result[0].EndLevel = (*e2 <= m2 && *e1 <= m1) ? *e1 : std::int16_t{0};

    // This works from the raw curve with its own fixed smoothing, whatever half-width IOPg gave;
    // without a noise value the features already measured are dropped too.
    const std::optional<double> noise = HighFrequencyNoise(applanation, pmax);
    if (!noise) return false;
    result[0].Noise = *noise;
    peaks = result;
    return true;
}

bool CalculateWaveformIndexes(std::span<const CurvePoint> applanation,
                              std::span<const CurvePoint> pressure, float IOPg, std::int16_t& window) {
    window = 3;
    return computeWaveformFeatures(applanation, pressure, IOPg, applanationPeaks);
}

bool CalculateWaveformIndexes(std::span<const CurvePoint> applanation,
                              std::span<const CurvePoint> pressure, float IOPg) {
    std::int16_t window = 3;
    return CalculateWaveformIndexes(applanation, pressure, IOPg, window);
}

const PeakPair& ApplanationPeaks() { return applanationPeaks; }

}  // namespace analysis
