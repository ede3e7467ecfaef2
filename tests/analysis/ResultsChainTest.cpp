/*
 * Checks the calculation that turns an applanation curve and a pressure curve into pressures, peak
 * times and corneal values, first step by step and then as a whole. The early tests feed hand-made
 * curves to the baseline, filter, interpolation and range-check functions, so that each expected
 * number can be worked out by hand. The later ones run the whole chain through a small helper that
 * owns the output curves and the result record. That helper sends its messages to the
 * application's global prompts, so a scripted prompt object has to be alive before it runs and
 * records what the user would have seen.
 */
#include "analysis/ResultsChain.h"
#include "core/Numbers.h"
#include "tests/analysis/SyntheticReading.h"
#include "tests/support/ScriptedPrompts.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>

using namespace analysis;
using testing_support::ScriptedPrompts;

namespace {

// The X values come from SampleTime, so a test only has to describe the heights; value is called
// once for each sample index from 0 to kSampleCount - 1.
Curve curveOf(const std::function<float(int)>& value) {
    Curve c;
    for (int i = 0; i < static_cast<int>(kSampleCount); ++i) c[i] = {SampleTime(i), value(i)};
    return c;
}

// A pressure curve rising to its maximum at top (held up to topEnd), then falling.
Curve puff(int top, int topEnd) {
    // The curve starts at 100 and changes by 1 per sample, so puff(200, 200) peaks at 300 on
    // sample 200 alone, while puff(200, 201) holds 300 on two samples. The fall stops at 0:
    // puff(100, 100) reaches it at sample 300 and stays there.
    return curveOf([=](int i) {
        if (i <= top) return 100.0f + i;
        if (i <= topEnd) return 100.0f + top;
        return static_cast<float>(std::max(0, 100 + top - (i - topEnd)));
    });
}

// The filter's weights as the instrument defines them, divided by their sum.
constexpr double kTaps[15] = {0.0666667, 0.2866667, 0.5066667, 0.7266666, 0.9466667,
                              0.8666667, 0.78,      0.6933333, 0.6066667, 0.52,
                              0.4333333, 0.3466667, 0.26,      0.1733333, 0.0866667};
// Dividing by the sum makes the weights add up to 1, so a constant input keeps its level.
constexpr double kTapSum = 7.3;

// The curves start zeroed, so points the filter does not write read as 0 after a run. Fields set
// in results before run() go into the calculation with the record, which lets a test see what
// survives.
struct Chain {
    Curve filtered{}, corrected{};
    MeasureSummary results;
    bool ok = false;
    bool run(const Curve& applanation, const Curve& pressure, const Calibration& c) {
        // The prompts are the global ones, not a parameter: without a ScriptedPrompts declared
        // earlier in the test, the messages would not be recorded.
        ok = CalculateResults(app::prompts(), applanation, filtered, pressure, corrected, c, results);
        return ok;
    }
};

}  // namespace

TEST(PressureBaseline, SubtractsTheMedianOfTheFirstElevenSamples) {
    // The first eleven values are 0 to 10 in mixed order, so their median is 5. The 3, 12 and 5
    // that follow lie outside the window and serve to test the subtraction itself.
    const float first[] = {5, 9, 1, 7, 3, 8, 2, 6, 4, 0, 10, 3, 12, 5};
    Curve pressure = curveOf([&](int i) { return i < 14 ? first[i] : 40.0f; });
    pressure[20].X = 123.25f;  // X is copied, not recomputed
    Curve corrected{};
    RemovePressureBaseline(pressure, corrected);
    EXPECT_EQ(corrected[11].Y, 0.0f);   // 3 - 5 stops at 0
    EXPECT_EQ(corrected[12].Y, 7.0f);   // 12 - 5
    EXPECT_EQ(corrected[13].Y, 0.0f);   // exactly the baseline
    EXPECT_EQ(corrected[30].Y, 35.0f);
    EXPECT_EQ(corrected[20].X, 123.25f);
    EXPECT_EQ(corrected[399].X, SampleTime(399));
}

TEST(ApplanationFilter, WeighsAnImpulseRisingBeforeAndMirroredAfterThePressureMaximum) {
    const Curve pressure = puff(200, 200);
    // Each impulse has height 1, so the output shows the weights directly. They sit 100 samples
    // either side of the pressure maximum, far enough that the two 15-sample responses (90 to 104
    // and 296 to 310) never overlap.
    const Curve impulse = curveOf([](int i) { return i == 100 || i == 300 ? 1.0f : 0.0f; });
    Curve filtered{};
    ASSERT_TRUE(FilterApplanation(impulse, filtered, pressure));
    for (int j = 0; j < 15; ++j) {
        // Before the maximum the heaviest tap (4) falls on the sample itself:
        // output 104 - j sees the impulse through tap j.
        EXPECT_NEAR(filtered[104 - j].Y, kTaps[j] / kTapSum, 2e-7) << "rising, tap " << j;
        // After it the long side comes first: output 296 + j sees tap j.
        EXPECT_NEAR(filtered[296 + j].Y, kTaps[j] / kTapSum, 2e-7) << "falling, tap " << j;
    }
    // These are the samples next to the responses: 89 would need a sixteenth tap on the rising
    // side, and 295 comes one before the first tap on the falling side.
    EXPECT_EQ(filtered[89].Y, 0.0f);
    EXPECT_EQ(filtered[295].Y, 0.0f);
    EXPECT_EQ(filtered[7].X, SampleTime(7));
}

TEST(ApplanationFilter, LeavesTheEdgesToTheCallerAndFailsForALatePressureMaximum) {
    const Curve applanation = curveOf([](int i) { return 50.0f + (i % 13); });
    // 380 and 381 are the pair that pins the limit: a maximum at 380 still leaves the filter
    // enough samples, one sample later does not.
    const struct { int pressureTop; bool completes; } cases[] = {
        {0, true}, {200, true}, {380, true}, {381, false}, {399, false}};
    for (auto c : cases) {
        // The input lies between 50 and 62, so -7 cannot be a filtered value and marks the points
        // that were not written.
        Curve filtered = curveOf([](int) { return -7.0f; });
        EXPECT_EQ(FilterApplanation(applanation, filtered, puff(c.pressureTop, c.pressureTop)),
                  c.completes)
            << c.pressureTop;
        // After a failure only the return value is checked; what the output curve then holds is
        // not part of the contract tested here.
        if (!c.completes) continue;
        for (int i : {0, 1, 2, 3, 393, 394, 399}) EXPECT_EQ(filtered[i].Y, -7.0f) << i;
        // 4 and 392 are the first and last filtered points, directly inside the untouched edges.
        for (int i : {4, 392}) EXPECT_GT(filtered[i].Y, 40.0f) << i;
    }
    const Curve pressure = puff(100, 100);
    Curve filtered{};
    // A pressure curve one sample short of the full count is refused, although its maximum at 100
    // would be early enough.
    EXPECT_FALSE(FilterApplanation(applanation, filtered, std::span<const CurvePoint>(pressure).first(399)));
}

TEST(ApplanationFilter, TurnsAtTheFirstOfTwoEqualMaxima) {
    // The values jump about so that the choice of turning point shows in the output; a constant
    // curve would come out the same for either.
    const Curve applanation = curveOf([](int i) { return static_cast<float>((i * 37) % 101); });
    Curve flatTop{}, at200{}, at201{};
    ASSERT_TRUE(FilterApplanation(applanation, flatTop, puff(200, 201)));
    ASSERT_TRUE(FilterApplanation(applanation, at200, puff(200, 200)));
    ASSERT_TRUE(FilterApplanation(applanation, at201, puff(201, 201)));
    // Sample 210 depends on where the filter turns, as the next check proves, so equality with the
    // run peaking at 200 shows that the plateau counts from its first sample.
    EXPECT_EQ(flatTop[210].Y, at200[210].Y);
    EXPECT_NE(flatTop[210].Y, at201[210].Y);
}

TEST(InterpolatePressure, ReadsThePressureAtTheSubSamplePeak) {
    // Corrected pressure 100, 110, 130 around k = 5; 110.5 and 111.5 for rounding.
    Curve pressure = curveOf([](int i) { return i == 4 ? 100.0f : i == 5 ? 110.0f : i == 6 ? 130.0f : 0.0f; });
    // The fractions fit c = (b - a) / (2 (s - min(a, b))), with a, s and b the heights at samples
    // 4, 5 and 6. For 4, 5, 2 that is -2 / 6 = -1/3, so a third of the way towards sample 4: 110 *
    // 2/3 + 100 / 3 = 106.67. Where s equals the smaller neighbour the divisor would be 0, and the
    // result stays at the middle sample.
    const struct { float a, s, b; double expected; } cases[] = {
        {4, 5, 2, 110.0 * (2.0 / 3.0) + 100.0 / 3.0},  // a > b: c = -1/3
        {4, 2, 2, 110},                                 // a > b, s = b: c = 0
        {2, 5, 4, 130.0 / 3.0 + 110.0 * (2.0 / 3.0)},  // a < b: c = 1/3
        {3, 5, 3, 110},                                 // a = b
        {2, 2, 4, 110},                                 // s = a
    };
    for (auto c : cases) {
        const std::optional<double> r = InterpolatePressure(pressure, 5, c.a, c.s, c.b);
        ASSERT_TRUE(r.has_value());
        EXPECT_NEAR(*r, c.expected, 1e-12) << c.a << " " << c.s << " " << c.b;
    }
    pressure[5].Y = 110.5f;  // samples are read as whole numbers, halves to even
    EXPECT_EQ(InterpolatePressure(pressure, 5, 3, 5, 3), 110.0);
    pressure[5].Y = 111.5f;
    EXPECT_EQ(InterpolatePressure(pressure, 5, 3, 5, 3), 112.0);
    // The first and last samples lack a neighbour on one side, so there is nothing to interpolate
    // towards.
    EXPECT_FALSE(InterpolatePressure(pressure, 0, 1, 2, 1).has_value());
    EXPECT_FALSE(InterpolatePressure(pressure, 399, 1, 2, 1).has_value());
}

TEST(CheckResults, BoundsAreInclusiveAndNegativesClamp) {
    // The first two rows sit exactly on the lower and upper bounds; the next four step just past
    // one bound each. A value that is too large is reported but left as it is, whereas the
    // negative CH in the last row becomes 0.
    const struct { float iopg, iopcc, ch, crf; bool inRange; float ch0; bool clipped; } cases[] = {
        {2, 2, 2, 2, true, 2, false},
        {60, 60, 25, 30, true, 25, false},
        {60.00001f, 20, 10, 10, false, 10, false},
        {20, 1.99999f, 10, 10, false, 10, false},
        {20, 20, 25.00001f, 10, false, 25.00001f, false},
        {20, 20, 10, 30.00001f, false, 10, false},
        {20, 20, -0.4f, 10, false, 0, true},
    };
    for (auto c : cases) {
        MeasureSummary r;
        r.IOPg = c.iopg; r.IOPcc = c.iopcc; r.CH = c.ch; r.CRF = c.crf;
        r.CHClipped = true;  // always recomputed
        EXPECT_EQ(CheckResults(r), c.inRange) << c.iopg << " " << c.iopcc << " " << c.ch << " " << c.crf;
        EXPECT_EQ(r.CH, c.ch0);
        EXPECT_EQ(r.CHClipped, c.clipped);
    }
    MeasureSummary negative;
    negative.IOPg = -3; negative.IOPcc = -1; negative.CRF = -0.5f; negative.CH = 5;
    EXPECT_FALSE(CheckResults(negative));
    EXPECT_EQ(negative.IOPg, 0.0f);
    EXPECT_EQ(negative.IOPcc, 0.0f);
    EXPECT_EQ(negative.CRF, 0.0f);
    // The flag speaks for CH alone: three other values were clamped here and it still stays false.
    EXPECT_FALSE(negative.CHClipped);
}

// The reference values were computed once, independently, from the same formulas
// with single-precision steps emulated (filter, peaks, interpolation, calibration).
TEST(ResultsChain, ARealisticReadingEndToEnd) {
    ScriptedPrompts script;
    const auto reading = testing_support::syntheticReading();
    Chain chain;
    // Set before the run to show that the calculation fills in its own fields and leaves the
    // identity of the record alone.
    chain.results.MeasureID = 42;
    chain.results.Eye = "R";
    ASSERT_TRUE(chain.run(reading.applanationCurve(), reading.pressureCurve(), reading.calibration));
    EXPECT_TRUE(script.shown().isEmpty());
    const MeasureSummary& r = chain.results;
    EXPECT_EQ(r.IOPg, 17.115692138671875f);
    EXPECT_EQ(r.IOPcc, 15.45975112915039f);
    EXPECT_EQ(r.CH, 9.941252708435059f);
    EXPECT_EQ(r.CRF, 10.034256935119629f);
    // Samples are 30 / 400 = 0.075 apart in time: 118 * 0.075 = 8.85 and 267 * 0.075 = 20.025,
    // compared as singles.
    EXPECT_EQ(r.TimeIn, 8.850000381469727f);     // peak 1 at sample 118
    EXPECT_EQ(r.TimeOut, 20.024999618530273f);   // peak 2 at sample 267
    EXPECT_EQ(r.TearFilmValue, 18.5);
    // To the last bit: the slopes divide as multiplications by their reciprocals
    // (a true division gives 13.880713933661218 here).
    EXPECT_EQ(r.ApplanationPressure1, 23.523729182540546);
    EXPECT_EQ(r.ApplanationPressure2, 13.880713933661216);
    EXPECT_FALSE(r.CHClipped);
    EXPECT_EQ(r.CCTAvg, 0.0f);
    EXPECT_EQ(r.MeasureID, 42);
    EXPECT_EQ(r.Eye, "R");
    EXPECT_EQ(chain.corrected[179].Y, 780.0f);  // 821 less the baseline 41
    EXPECT_EQ(chain.filtered[4].Y, 200.34156799316406f);
    EXPECT_EQ(chain.filtered[120].Y, 780.9334106445312f);
    EXPECT_EQ(chain.filtered[200].Y, 133.40548706054688f);
    EXPECT_EQ(chain.filtered[392].Y, 181.53790283203125f);
}

TEST(ResultsChain, FirstPeakIsSearchedUpToTheLastPressureMaximum) {
    // An applanation that keeps rising past the pressure maximum puts the first
    // peak on the last sample of the highest pressure.
    ScriptedPrompts script;
    // The curve climbs to 360 at sample 260, well after either pressure maximum, so it is the
    // search limit and not the shape that decides where the first peak lands.
    const Curve applanation = curveOf([](int i) { return i <= 260 ? 100.0f + i : 360.0f - 2 * (i - 260); });
    // 100 * 30 / 400 = 7.5. With the plateau at 200 and 201 the limit is the later sample, 15.075,
    // although the filter turns at the first one.
    const struct { int top, topEnd; float timeIn; } cases[] = {
        {100, 100, 7.5f}, {200, 201, app::ToSingle(201 * 30 / 400.0)}};
    for (auto c : cases) {
        Chain chain;
        ASSERT_TRUE(chain.run(applanation, puff(c.top, c.topEnd), testing_support::syntheticReading().calibration));
        EXPECT_EQ(chain.results.TimeIn, c.timeIn) << c.top;
    }
}

TEST(ResultsChain, PeakSearchesStayInsideTheFilteredStretch) {
    // An applanation that rises all the way: the first peak is the last pressure
    // maximum (100) and the second the last index searched, 391, although the
    // filtered values go on rising up to 392. What the caller left in the unfiltered
    // points 0-3 and 393-399 never counts.
    const Curve applanation = curveOf([](int i) { return 100.0f + i; });
    // The huge value would win a maximum search at once if it strayed into the points the filter
    // leaves alone.
    Curve filtered = curveOf([](int) { return 1.0e6f; });
    Curve corrected{};
    MeasureSummary results;
    // computeResults gives the outcome without any message. Only Invalid is ruled out, because
    // such an artificial reading may well give values out of scale, which does not matter here.
    ASSERT_NE(computeResults(applanation, filtered, puff(100, 100), corrected,
                             testing_support::syntheticReading().calibration, results),
              ChainOutcome::Invalid);
    // Proves the limit matters: 392 is higher than 391, so a search running one sample further
    // would report a later time.
    ASSERT_GT(filtered[392].Y, filtered[391].Y);
    EXPECT_EQ(results.TimeIn, 7.5f);
    EXPECT_EQ(results.TimeOut, app::ToSingle(391 * 30 / 400.0));
}

TEST(ResultsChain, ReadingsThatCannotBeAnalysedAreInvalidNeverNaN) {
    const auto reading = testing_support::syntheticReading();
    const Curve goodA = reading.applanationCurve(), goodP = reading.pressureCurve();
    const Calibration goodC = reading.calibration;
    // Each row spoils one input and keeps the others good, so a failure can be traced to that
    // input. The calibration rows change a copy, leaving goodC intact for the next row.
    const struct {
        const char* what;
        Curve applanation, pressure;
        Calibration calibration;
    } cases[] = {
        {"pressure maximum at 381", goodA, puff(381, 381), goodC},
        {"pressure held at its maximum past sample 391: no room for the second peak", goodA,
         puff(370, 395), goodC},
        {"flat applanation: no peak above 0", curveOf([](int) { return 0.0f; }), goodP, goodC},
        {"no pressure: nothing after the last maximum", goodA, curveOf([](int) { return 0.0f; }), goodC},
        {"m_ABC 0", goodA, goodP, [&] { auto c = goodC; c.m_ABC = 0; return c; }()},
        {"m_ABC_Out 0", goodA, goodP, [&] { auto c = goodC; c.m_ABC_Out = 0; return c; }()},
        {"m_K6 0", goodA, goodP, [&] { auto c = goodC; c.m_K6 = 0; return c; }()},
        {"m_K7 0", goodA, goodP, [&] { auto c = goodC; c.m_K7 = 0; return c; }()},
        {"IOPg beyond a single", goodA, goodP, [&] { auto c = goodC; c.m_K6 = 1e-300; return c; }()},
        {"a coefficient not a number", goodA, goodP, [&] { auto c = goodC; c.b_PP = std::nan(""); return c; }()},
    };
    for (const auto& c : cases) {
        // A new script for each row keeps the count of messages below at exactly one.
        ScriptedPrompts script;
        Chain chain;
        EXPECT_FALSE(chain.run(c.applanation, c.pressure, c.calibration)) << c.what;
        // Stops the test when the message is absent, since the next lines index the first entry.
        ASSERT_EQ(script.shown().size(), 1) << c.what;
        EXPECT_EQ(script.shown()[0].text, "Invalid measurement.");
        EXPECT_EQ(script.shown()[0].icon, app::MsgIcon::Critical);
        // Comparing with 0 also catches a NaN, which is equal to nothing.
        EXPECT_EQ(chain.results.IOPg, 0.0f) << c.what;  // the record stays as handed in
        EXPECT_EQ(chain.results.CRF, 0.0f) << c.what;
        EXPECT_EQ(chain.results.ApplanationPressure1, 0.0) << c.what;
    }
    ScriptedPrompts script;
    Curve filtered{}, corrected{};
    MeasureSummary results;
    // Both curves are one sample short. The script is handed over directly here, so this call does
    // not go through the global prompts.
    EXPECT_FALSE(CalculateResults(script, std::span<const CurvePoint>(goodA).first(399), filtered,
                                  std::span<const CurvePoint>(goodP).first(399), corrected, goodC, results));
    EXPECT_TRUE(script.wasShown("Invalid measurement."));
}

TEST(ResultsChain, OutOfScaleResultsWarnButTheReadingGoesOn) {
    const auto reading = testing_support::syntheticReading();
    ScriptedPrompts script;
    Calibration c = reading.calibration;
    c.b_ABC = 200;  // the inward pressure now reads below the outward one: CH < 0
    Chain chain;
    // The return value stays true: unlike an invalid measurement, an out-of-scale one is only a
    // warning and its results are stored.
    EXPECT_TRUE(chain.run(reading.applanationCurve(), reading.pressureCurve(), c));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, "Values out of scale");
    EXPECT_EQ(script.shown()[0].icon, app::MsgIcon::Exclamation);
    EXPECT_TRUE(chain.results.CHClipped);
    // The negative CH is stored as 0, and the flag above is what tells it from a measured 0.
    EXPECT_EQ(chain.results.CH, 0.0f);
    EXPECT_GT(chain.results.IOPg, 0.0f);
}
