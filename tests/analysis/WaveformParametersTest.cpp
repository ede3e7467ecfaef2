#include "analysis/ResultsChain.h"
#include "analysis/StoredWaveformValues.h"
#include "analysis/WaveformAnalysis.h"
#include "analysis/WaveformParameters.h"
#include "analysis/WaveformScore.h"
#include "tests/analysis/SyntheticReading.h"
#include "tests/support/ScriptedPrompts.h"

#include <QLocale>
#include <QStringList>
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace analysis;

namespace {

const QString kClearedText =
    "0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,"
    "0.000,0.000,0.000,0.000,0.000,0.000,0.000,0,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,"
    "0.000,0.000,0.000,0.000,0.000,0.000";

// Two triangular applanation peaks (120 and 270) on a level of 100, and a
// pressure puff rising to sample `top` and falling after it.
struct Triangles {
    Curve applanation, pressure;
    explicit Triangles(int top = 200) {
        for (int i = 0; i < static_cast<int>(kSampleCount); ++i) {
            const int a = 100 + std::max(0, 400 - 400 * std::abs(i - 120) / 30) +
                          std::max(0, 400 - 400 * std::abs(i - 270) / 30);
            const int p = i <= top ? 100 + i : std::max(0, 100 + top - (i - top));
            applanation[i] = {SampleTime(i), static_cast<float>(a)};
            pressure[i] = {SampleTime(i), static_cast<float>(p)};
        }
    }
    Triangles& ends(int first, int rest) {  // samples 1 and 2-20, 399 and 398-380
        for (int i = 1; i <= 20; ++i) {
            applanation[i].Y = static_cast<float>(i == 1 ? first : rest);
            applanation[400 - i].Y = static_cast<float>(i == 1 ? first : rest);
        }
        return *this;
    }
    Triangles& at(int index, int value) {
        applanation[index].Y = static_cast<float>(value);
        return *this;
    }
};

PeakPair featuresOf(const Triangles& t, float iopg = 10) {
    PeakPair peaks;
    peaks[0].Area = 99;  // must not survive
    EXPECT_TRUE(computeWaveformFeatures(t.applanation, t.pressure, iopg, peaks));
    return peaks;
}

}  // namespace

// Reference text and scores computed once, independently, from the same formulas.
TEST(WaveformParameters, ARealisticReadingEndToEnd) {
    testing_support::ScriptedPrompts script;
    const struct { int variant; double ws; } variants[] = {
        {0, 6.3659}, {1, 5.937}, {2, 5.4848}, {3, 5.0186}, {4, 4.5585}, {5, 4.0944}};
    for (auto v : variants) {
        const auto reading = testing_support::syntheticReading(v.variant);
        const Curve applanation = reading.applanationCurve(), pressure = reading.pressureCurve();
        Curve filtered{}, corrected{};
        MeasureSummary results;
        ASSERT_TRUE(CalculateResults(script, applanation, filtered, pressure, corrected, reading.calibration, results));
        std::int16_t window = 5;
        EXPECT_TRUE(CalculateWaveformIndexes(applanation, pressure, results.IOPg, window));
        EXPECT_EQ(window, 3);
        EXPECT_EQ(CalculateWaveformScore(), v.ws) << "variant " << v.variant;
    }
    const auto reading = testing_support::syntheticReading();
    ASSERT_TRUE(CalculateWaveformIndexes(reading.applanationCurve(), reading.pressureCurve(), 17.115692138671875f));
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
    EXPECT_EQ(ApplanationPeaks()[1].Noise, 0.0);  // noise belongs to the first peak only
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST(WaveformParameters, SmoothingWidthFollowsIOPg) {
    const struct { float iopg; int n; } cases[] = {
        {0, 1}, {22.5f, 1}, {22.6f, 1}, {24.99f, 1}, {25, 2}, {34.99f, 2}, {35, 3},
        {45, 4}, {55, 5}, {65, 6}, {1e7f, 0}};
    for (auto c : cases) EXPECT_EQ(SmoothingHalfWidth(c.iopg), c.n) << c.iopg;
}

TEST(WaveformParameters, MonotonePeaksHaveIndexTen) {
    const PeakPair peaks = featuresOf(Triangles());
    for (const PeakFeatures& p : peaks) {
        EXPECT_EQ(p.Index, 10.0);
        EXPECT_EQ(p.Slew, p.USlope);  // the climb runs from the segment's start
        EXPECT_EQ(p.EndLevel, 130);   // level 100 + 30
    }
    EXPECT_EQ(CalculateWaveformScore(peaks), 4.4304);
}

TEST(WaveformParameters, EndLevelsRoundHalvesToEvenAndGateTheScore) {
    const struct { int first, rest; std::int16_t level; } cases[] = {
        {10, 0, 30},   // 10 / 20 + 30 = 30.5
        {30, 0, 32},   // 31.5
        {50, 0, 32},   // 32.5
        {70, 0, 34},   // 33.5
        {-40, 0, 28},  // 28
    };
    for (auto c : cases) {
        const PeakPair peaks = featuresOf(Triangles().ends(c.first, c.rest));
        EXPECT_EQ(peaks[0].EndLevel, c.level) << c.first;
        EXPECT_EQ(peaks[1].EndLevel, c.level) << c.first;
    }
    // End levels (480 + 30) above the peaks' raw maxima (500): the first peak's
    // level becomes 0 and WS 0.
    const PeakPair high = featuresOf(Triangles().ends(480, 480));
    EXPECT_EQ(high[0].EndLevel, 0);
    EXPECT_EQ(high[1].EndLevel, 510);
    EXPECT_EQ(CalculateWaveformScore(high), 0.0);
    // An end level equal to the raw maximum (470 + 30 = 500) still passes; one
    // more fails.
    EXPECT_EQ(featuresOf(Triangles().ends(470, 470))[0].EndLevel, 500);
    EXPECT_EQ(featuresOf(Triangles().ends(471, 471))[0].EndLevel, 0);
    // The signal's end above the second peak alone marks the reading too.
    Triangles highEnd;
    for (int i = 380; i <= 399; ++i) highEnd.at(i, 480);
    const PeakPair second = featuresOf(highEnd);
    EXPECT_EQ(second[0].EndLevel, 0);
    EXPECT_EQ(second[1].EndLevel, 510);
    // End sums of 31900 still fit 16 bits (one more spike of 32767 does not, below).
    const PeakPair spiked = featuresOf(Triangles().at(20, 30000).at(380, 30000));
    EXPECT_EQ(spiked[0].EndLevel, 1625);  // 31900 / 20 + 30
}

TEST(WaveformParameters, UnmeasurableReadingsFailWithEveryFeatureCleared) {
    const auto reading = testing_support::syntheticReading();
    const Curve goodA = reading.applanationCurve(), goodP = reading.pressureCurve();
    const struct { const char* what; Curve applanation, pressure; float iopg; } cases[] = {
        {"pressure maximum on the last sample", goodA, Triangles(399).pressure, 17},
        {"first half shorter than the baseline window", goodA, Triangles(10).pressure, 17},
        {"no applanation peak", Curve{}, goodP, 17},
        // Spikes the peaks are measured on, whose end sums leave 16 bits.
        {"end samples beyond 16 bits", Triangles().at(20, 32767).at(380, 32767).applanation,
         Triangles().pressure, 10},
        {"an IOPg no eye has", goodA, goodP, 1e7f},
    };
    for (const auto& c : cases) {
        // A good reading first, so that anything left over would show.
        ASSERT_TRUE(CalculateWaveformIndexes(goodA, goodP, 17));
        ASSERT_GT(CalculateWaveformScore(), 6.0);
        EXPECT_FALSE(CalculateWaveformIndexes(c.applanation, c.pressure, c.iopg)) << c.what;
        EXPECT_EQ(CalculateWaveformScore(), 0.0) << c.what;
        EXPECT_EQ(FormatIndexes(), kClearedText) << c.what;
        EXPECT_EQ(ApplanationPeaks()[1].EndLevel, 0) << c.what;
    }
    PeakPair peaks;
    EXPECT_FALSE(computeWaveformFeatures(std::span<const CurvePoint>(goodA).first(399),
                                         std::span<const CurvePoint>(goodP).first(399), 17, peaks));
}

TEST(FormatIndexes, ThirtySevenValuesInTheirPlaces) {
    // Each member gets a value naming its position in the text.
    PeakPair peaks;
    double PeakFeatures::*const order[] = {
        &PeakFeatures::Index,    &PeakFeatures::Area,     &PeakFeatures::Aspect,   &PeakFeatures::USlope,
        &PeakFeatures::DSlope,   &PeakFeatures::Width,    &PeakFeatures::Height,   &PeakFeatures::Dive,
        &PeakFeatures::Path,     &PeakFeatures::MSlew,    &PeakFeatures::Slew,     &PeakFeatures::Area50,
        &PeakFeatures::Aspect50, &PeakFeatures::USlope50, &PeakFeatures::DSlope50, &PeakFeatures::Width50,
        &PeakFeatures::Height50, &PeakFeatures::Path50};
    int position = 1;
    for (auto m : order) {
        peaks[0].*m = position++;
        peaks[1].*m = position++;
        if (m == &PeakFeatures::Slew) peaks[0].Noise = position++ + 0.25;
    }
    peaks[1].Noise = 99;  // never written
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QStringList values = FormatIndexes(peaks).split(',');
    QLocale::setDefault(QLocale::c());
    ASSERT_EQ(values.size(), kWaveformIndexCount);
    for (int i = 0; i < kWaveformIndexCount; ++i) {
        const QString expected = i + 1 == 23 ? "23.25" : QString::number(i + 1) + ".000";
        EXPECT_EQ(values[i], expected) << i + 1;
    }
}

TEST(FormatIndexes, RoundsExactHalvesToEvenAndWritesTheNoiseShort) {
    PeakPair peaks;
    peaks[0].Index = 0.5625;    // exact binary halves of the third decimal
    peaks[1].Index = 0.1875;
    peaks[0].Area = 2.0625;
    peaks[1].Area = 1.0005;     // just below the half in binary
    peaks[0].Aspect = 9999.9996;
    peaks[0].Noise = 1.3;
    const QStringList values = FormatIndexes(peaks).split(',');
    EXPECT_EQ(values.mid(0, 5), (QStringList{"0.562", "0.188", "2.062", "1.000", "10000.000"}));
    EXPECT_EQ(values[22], "1.3");
    peaks[0].Noise = 0;
    EXPECT_EQ(FormatIndexes(peaks).split(',')[22], "0");
}

// The one run of the features a new reading gets: WS, the stored text and the
// keratoconus inputs are those of the routine run on its own and of the text
// read back, bit for bit, for readings that score and readings that cannot.
TEST(AnalyseWaveform, GivesWhatTheRoutineAndTheStoredTextGive) {
    std::vector<std::pair<Curve, Curve>> readings;
    for (int variant = 0; variant < 6; ++variant) {
        const auto r = testing_support::syntheticReading(variant);
        readings.emplace_back(r.applanationCurve(), r.pressureCurve());
    }
    readings.emplace_back(Triangles().applanation, Triangles().pressure);
    readings.emplace_back(Triangles(399).applanation, Triangles(399).pressure);  // cannot be measured
    for (std::size_t k = 0; k < readings.size(); ++k) {
        const auto& [applanation, pressure] = readings[k];
        const WaveformAnalysis w = AnalyseWaveform(applanation, pressure, 17.1f);
        EXPECT_EQ(w.measured, CalculateWaveformIndexes(applanation, pressure, 17.1f)) << k;
        EXPECT_EQ(w.ws, CalculateWaveformScore()) << k;
        EXPECT_EQ(w.indexes, FormatIndexes()) << k;
        const auto stored = ReadStoredWaveformValues(QString("5.02"), 16, 17, 10.5, 9.5, w.ws, w.indexes);
        ASSERT_TRUE(stored) << k;
        EXPECT_EQ(KCFeaturesOf(10.5, w.ws, w.peaks), KCFeaturesOf(*stored)) << k;
    }
}

TEST(StoredIndexValue, IsEachValueOfTheTextReadBack) {
    PeakPair peaks;
    peaks[0].Index = 0.5625;     // an exact half of the third decimal
    peaks[1].Area = 1.0005;      // just below the half in binary
    peaks[0].Noise = 1.0 / 3.0;  // fifteen digits
    peaks[1].Height = -0.0004;   // "-0.000"
    peaks[0].DSlope = 123456.78949;
    peaks[1].Area50 = 7.1235;
    const QStringList text = FormatIndexes(peaks).split(',');
    for (int i = 0; i < kWaveformIndexCount; ++i) {
        const double value = StoredIndexValue(peaks, i);
        const double read = text[i].toDouble();
        EXPECT_EQ(std::memcmp(&value, &read, sizeof value), 0) << i << " " << text[i].toStdString();
    }
}
