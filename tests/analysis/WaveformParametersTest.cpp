#include "analysis/ResultsChain.h"
#include "analysis/WaveformParameters.h"
#include "analysis/WaveformScore.h"
#include "tests/analysis/SyntheticReading.h"
#include "tests/support/ScriptedPrompts.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace analysis;

// Reference text and score computed once, independently, from the same formulas.
TEST(WaveformParameters, ARealisticReadingEndToEnd) {
    testing_support::ScriptedPrompts script;
    const auto reading = testing_support::syntheticReading();
    const Curve applanation = reading.applanationCurve(), pressure = reading.pressureCurve();
    Curve filtered{}, corrected{};
    MeasureSummary results;
    ASSERT_TRUE(CalculateResults(applanation, filtered, pressure, corrected, reading.calibration, results));

    std::int16_t window = 5;
    EXPECT_TRUE(CalculateWaveformIndexes(applanation, pressure, results.IOPg, window));
    EXPECT_EQ(window, 3);
    EXPECT_EQ(CalculateWaveformScore(), 0.63659e1);
    EXPECT_EQ(FormatIndexes(),
              "9.933,9.763,7493.947,7788.388,19.126,11.926,37.104,23.688,36.833,24.000,25.000,33.000,"
              "478.158,393.572,445.250,379.000,11.906,10.034,49.750,31.250,37.104,23.688,1.6,"
              "3936.939,4065.658,15.939,10.933,34.472,21.568,27.000,16.521,20.000,24.000,318.772,"
              "262.382,14.866,11.167");
    const PeakFeatures& first = ApplanationPeaks()[0];
    EXPECT_EQ(first.EndLevel, 230);
    EXPECT_EQ(ApplanationPeaks()[1].EndLevel, 211);
    EXPECT_NEAR(first.Index, 9.93328047869722, 1e-13);
    EXPECT_NEAR(first.Area, 7493.947363401719, 1e-9);
}
