#include "analysis/PeakShape.h"
#include "analysis/SignalNoise.h"

#include <gtest/gtest.h>
#include <cstdlib>

using namespace analysis;

namespace {

Curve curveOf(float (*value)(int)) {
    Curve c;
    for (int i = 0; i < static_cast<int>(kSampleCount); ++i) c[i] = {SampleTime(i), value(i)};
    return c;
}

float triangle(int i, int centre, int width, int height) {
    return static_cast<float>(std::max(0, height - height * std::abs(i - centre) / width));
}

}  // namespace

TEST(SmoothApplanation, TriangularWeightsLagByTheHalfWidthAndRenormaliseAtTheStart) {
    const Curve impulses = curveOf([](int i) { return i == 0 || i == 100 ? 12.0f : 0.0f; });
    Curve smoothed{};
    ASSERT_TRUE(SmoothApplanation(impulses, smoothed, 2));
    // At the start only the weights of the samples that exist count.
    const float start[] = {12, 8, 6, 3, 12.0f / 9, 0};
    for (int j = 0; j < 6; ++j) EXPECT_EQ(smoothed[j].Y, start[j]) << j;
    // Elsewhere weights 1 2 3 2 1 over 9, the heaviest two samples after the input.
    const float middle[] = {0, 12.0f / 9, 24.0f / 9, 4, 24.0f / 9, 12.0f / 9, 0};
    for (int j = 0; j < 7; ++j) EXPECT_EQ(smoothed[99 + j].Y, middle[j]) << 99 + j;
    EXPECT_EQ(smoothed[10].X, SampleTime(10));
    EXPECT_FALSE(SmoothApplanation(impulses, smoothed, 0));

    // Samples that are not whole numbers take the single-precision sums: the same
    // weights, renormalised at the start just the same.
    const Curve halves = curveOf([](int i) { return i == 0 || i == 100 ? 12.5f : 0.0f; });
    ASSERT_TRUE(SmoothApplanation(halves, smoothed, 2));
    const float startHalves[] = {12.5f, 25.0f / 3, 6.25f, 3.125f, 12.5f / 9, 0};
    for (int j = 0; j < 6; ++j) EXPECT_EQ(smoothed[j].Y, startHalves[j]) << j;
    const float middleHalves[] = {0, 12.5f / 9, 25.0f / 9, 37.5f / 9, 25.0f / 9, 12.5f / 9, 0};
    for (int j = 0; j < 7; ++j) EXPECT_EQ(smoothed[99 + j].Y, middleHalves[j]) << 99 + j;
}

TEST(RemovePeakBaseline, TakesTheLargerOfTheStartMeanAndADeepTrough) {
    // Elements 1..19 average `start`; the peak of 100 sits at 25; after it the
    // half stays at 95 and falls to `trough` at its end.
    const struct { double start, trough, baseline; } cases[] = {
        {10, 30, 30},   // the trough reaches 80 % of the peak: it is the baseline
        {10, 85, 10},   // it does not: only the mean counts
        {-5, 85, 0},    // ... and a negative mean gives way to the trough counted as 0
        {40, 20, 40},   // a mean above the trough wins
        {10, 80, 80},   // a trough of exactly 80 % of the peak still counts
    };
    for (auto c : cases) {
        std::vector<double> half(40, c.start);
        half[0] = 1000;  // element 0 is left out of the mean
        half[25] = 100;
        for (int i = 26; i < 39; ++i) half[i] = 95;
        half[39] = c.trough;
        ASSERT_TRUE(RemovePeakBaseline(half, 25));
        EXPECT_EQ(half[25], 100 - c.baseline) << c.start << " " << c.trough;
        EXPECT_EQ(half[0], 1000 - c.baseline);
    }
    std::vector<double> shortHalf(19, 1.0);
    EXPECT_FALSE(RemovePeakBaseline(shortHalf, 5));
}

TEST(ExtractPeakSegment, KeepsBothSidesOfADipAndFindsThePeak) {
    const std::vector<double> half = {0, 0, 0, 40, 80, 10, 90, 100, 60, 30, 0};
    const auto seg = ExtractPeakSegment(half, 7, 0.25f);
    ASSERT_TRUE(seg.has_value());
    EXPECT_EQ(seg->values, (std::vector<double>{40, 80, 90, 100, 60, 30}));  // 10 dropped, not split
    EXPECT_EQ(seg->peak, 3);
    EXPECT_EQ(SegmentWidth(*seg), 6);
    EXPECT_EQ(AreaAboveCut(*seg), 15 + 55 + 65 + 75 + 35 + 5);
    EXPECT_EQ(CounterMovement(*seg), 0);  // the dip left with the dropped value
    EXPECT_EQ(RiseSlope(*seg), 60.0 / 3);
    EXPECT_EQ(FallSlope(*seg), 70.0 / 2);
    EXPECT_EQ(MaximumSlew(*seg), 40);
    EXPECT_EQ(PathRatio(*seg), (60.0 + 70.0) / 250.0);
    EXPECT_EQ(HeightAboveCut(*seg, 0.25f), 75);
    EXPECT_EQ(PeakAspect(*seg, 0.25f), 75.0 / 6);

    // Values exactly at the cut are outside the segment, at its ends as inside it.
    const auto atCut = ExtractPeakSegment(std::vector<double>{0, 25, 60, 100, 50, 25, 0}, 3, 0.25f);
    ASSERT_TRUE(atCut.has_value());
    EXPECT_EQ(atCut->values, (std::vector<double>{60, 100, 50}));
    EXPECT_EQ(atCut->peak, 1);

    // A peak on the first element has no rising side; a peak not above 0 no segment.
    EXPECT_FALSE(ExtractPeakSegment(std::vector<double>{100, 50, 0}, 0, 0.25f).has_value());
    EXPECT_FALSE(ExtractPeakSegment(std::vector<double>{0, -5, -10, -5}, 1, 0.25f).has_value());
    // The left end never sits on the peak itself: one sample before it is taken.
    const auto steep = ExtractPeakSegment(std::vector<double>{0, 0, 100, 50, 0}, 2, 0.25f);
    ASSERT_TRUE(steep.has_value());
    EXPECT_EQ(steep->values, (std::vector<double>{100, 50}));
    EXPECT_EQ(PeakDive(*steep), 0);
    EXPECT_EQ(PeakSlew(*steep), 0);
}

TEST(ExtractPeakSegment, ClimbAndCounterMovement) {
    const struct { std::vector<double> half; int peak; double dive, slew, counter; } cases[] = {
        // Monotone: the climb starts at the segment's first value.
        {{0, 40, 60, 80, 100, 70, 30, 0}, 4, 60, 20, 0},
        // A setback on the way up ends the climb after it; it and a rise on the
        // way down count against the peak.
        {{0, 40, 70, 50, 90, 100, 60, 65, 30, 0}, 5, 50, 25, 20 + 5},
        // A flat step belongs to the climb.
        {{0, 30, 50, 50, 100, 40, 0}, 4, 70, 70.0 / 3, 0},
    };
    for (const auto& c : cases) {
        const auto seg = ExtractPeakSegment(c.half, c.peak, 0.25f);
        ASSERT_TRUE(seg.has_value());
        EXPECT_EQ(PeakDive(*seg), c.dive) << c.peak;
        EXPECT_DOUBLE_EQ(PeakSlew(*seg), c.slew) << c.peak;
        EXPECT_EQ(CounterMovement(*seg), c.counter) << c.peak;
    }
    // The largest step is looked for before the peak only: the rise of 55 after
    // the peak is a counter-movement, not a slew.
    const std::vector<double> rising = {0, 30, 40, 50, 60, 70, 80, 90, 100, 40, 95, 0};
    const auto late = ExtractPeakSegment(rising, 8, 0.25f);
    ASSERT_TRUE(late.has_value());
    EXPECT_EQ(MaximumSlew(*late), 10);
    EXPECT_EQ(CounterMovement(*late), 55);
}

TEST(HighFrequencyNoise, RippleBetweenThePeaksAndTooShortAStretch) {
    const Curve rippled = curveOf([](int i) {
        const int ripple[] = {0, 3, 0, -3};
        return 100 + triangle(i, 120, 30, 400) + triangle(i, 270, 30, 400) + static_cast<float>(ripple[i % 4]);
    });
    const Curve clean = curveOf([](int i) { return 100 + triangle(i, 120, 30, 400) + triangle(i, 270, 30, 400); });
    // Reference values computed independently from the same formulas.
    EXPECT_EQ(HighFrequencyNoise(rippled, 200), 0.5);
    EXPECT_EQ(HighFrequencyNoise(clean, 200), 0.4);
    // Peaks 10 samples apart leave fewer than 5 residue values.
    const Curve close = curveOf([](int i) { return 100 + triangle(i, 195, 20, 400) + triangle(i, 205, 20, 400); });
    EXPECT_EQ(HighFrequencyNoise(close, 200), 0.0);
    // The stretch between the shifted peaks (c + 5 to e - 5) needs 5 values: peaks
    // 14 samples apart give them, 13 apart only 4.
    const struct { int apart; double noise; } gaps[] = {{13, 0.0}, {14, 11.2}};
    for (auto g : gaps) {
        Curve pair;
        for (int i = 0; i < static_cast<int>(kSampleCount); ++i)
            pair[i] = {SampleTime(i), 100 + triangle(i, 193, 5, 400) + triangle(i, 193 + g.apart, 5, 400)};
        EXPECT_EQ(HighFrequencyNoise(pair, 200), g.noise) << g.apart;
    }
    // A spike counts only between 5 samples after the first shifted peak (121 here)
    // and 5 before the second (269 when the spike sits on its side).
    const struct { int spikeAt; double noise; } edges[] = {{125, 0.5}, {126, 1.7}, {264, 1.7}, {265, 0.5}};
    for (auto e : edges) {
        Curve spiked = curveOf([](int i) { return 100 + triangle(i, 120, 30, 100) + triangle(i, 270, 30, 100); });
        spiked[e.spikeAt].Y += 40;
        EXPECT_EQ(HighFrequencyNoise(spiked, 200), e.noise) << e.spikeAt;
    }
    // No height above the start level: nothing to relate the noise to.
    const Curve flat = curveOf([](int) { return 100.0f; });
    EXPECT_FALSE(HighFrequencyNoise(flat, 200).has_value());
}

TEST(RemoveTrend, LeavesTheResidueOfTheLeastSquaresLine) {
    const std::vector<double> line = {3, 5, 7, 9, 11};
    for (double r : RemoveTrend(line, 1)) EXPECT_NEAR(r, 0, 1e-12);
    const std::vector<double> vee = {2, 0, 2};
    const std::vector<double> expected = {2.0 / 3, -4.0 / 3, 2.0 / 3};
    const std::vector<double> residue = RemoveTrend(vee, 1);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(residue[i], expected[i], 1e-12);
    const std::vector<double> centred = RemoveTrend(vee, 0);  // less the mean 4/3
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(centred[i], expected[i], 1e-12);
}
