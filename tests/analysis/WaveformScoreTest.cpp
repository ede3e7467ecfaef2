#include "analysis/WaveformScore.h"

#include <gtest/gtest.h>

using namespace analysis;

namespace {

// Every weighted feature exactly three times its divisor scores 5.
PeakFeatures middling(double index) {
    PeakFeatures p;
    p.Index = index;
    p.Area = 2221.2;
    p.Aspect = 12;
    p.USlope = 62.01;
    p.DSlope = 17.01;
    p.EndLevel = 120;
    return p;
}

PeakFeatures excellent(double index) {
    PeakFeatures p = middling(index);
    p.Area = 1e6;
    p.Aspect = 1e4;
    p.USlope = 1e5;
    p.DSlope = 1e5;
    return p;
}

}  // namespace

TEST(WaveformScore, IsTheWeakestOfTheWeightedMeansAndTheIndexes) {
    // (5 x (0.3086 + 0.5706 + 0.4288 + 0.5404) + 10 x 0.3211) / 2.1695 = 5.74003...
    EXPECT_EQ(CalculateWaveformScore(PeakPair{middling(10), middling(10)}), 5.74);
    // Saturated features: the weighted means are near 10, so the smaller Index decides.
    EXPECT_EQ(CalculateWaveformScore(PeakPair{excellent(7.25), excellent(6.5)}), 6.5);
    EXPECT_EQ(CalculateWaveformScore(PeakPair{excellent(6.12345), excellent(9)}), 6.1234);  // 0.0001 steps, halves even
    // The weaker peak's weighted mean below both indexes.
    const double ws = CalculateWaveformScore(PeakPair{excellent(10), middling(10)});
    EXPECT_EQ(ws, 5.74);
}

TEST(WaveformScore, AnUnusableReadingScoresZero) {
    PeakPair peaks{excellent(10), excellent(10)};
    EXPECT_GT(CalculateWaveformScore(peaks), 9.9);
    peaks[0].EndLevel = 0;
    EXPECT_EQ(CalculateWaveformScore(peaks), 0.0);
    peaks[0].EndLevel = 10;
    peaks[1].EndLevel = 0;  // only the first peak's end level marks the reading
    EXPECT_GT(CalculateWaveformScore(peaks), 9.9);
    EXPECT_EQ(CalculateWaveformScore(PeakPair{}), 0.0);
}
