// Renders a measure's signal chart as the signal window shows it, for a person
// to look at: build/test-output/signal_chart.png.
#include "tests/support/RenderHelpers.h"

#include "analysis/CurvePoint.h"
#include "charting/ChartFrame.h"
#include "charting/Series.h"
#include "charting/WaveformScoreBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A bell curve with height 1 at the centre that falls to 1/e, about 0.37, at one width to either
// side; width must not be zero.
double bump(double t, double centre, double width) {
    const double d = (t - centre) / width;
    return std::exp(-d * d);
}

// A pressure rise and fall with its two applanation peaks, 0.075 ms apart.
void realisticReading(std::vector<analysis::CurvePoint>& pressure,
                      std::vector<analysis::CurvePoint>& applanation) {
    // Appends to both vectors, so they must come in empty for a single reading.
    for (std::size_t i = 0; i < analysis::kSampleCount; ++i) {
        const float t = analysis::SampleTime(i);
        const double p = 40 + 760 * bump(t, 11.5, 5.0);
        // The peaks come out near 120 + 620 = 740 and 120 + 520 = 640, where the test puts its
        // markers. The sine is a ripple that repeats exactly from run to run. Even in the dip near
        // 12 ms the sum stays above 20, so no point falls below yMin and breaks the curve.
        const double a = 120 + 620 * bump(t, 7.6, 0.55) + 520 * bump(t, 16.4, 0.7)
                         - 90 * bump(t, 12, 2.2) + 6 * std::sin(i * 1.7);
        pressure.push_back({t, static_cast<float>(p)});
        applanation.push_back({t, static_cast<float>(a)});
    }
}

}  // namespace

TEST(SignalChartDemo, RendersAMeasureWithItsCurvesMarkersAndGauge) {
    std::vector<analysis::CurvePoint> pressure, applanation;
    realisticReading(pressure, applanation);
    charting::ChartFrame f;
    f.top = 40; f.left = 60; f.bottom = 50; f.right = 20;
    f.width = 640; f.height = 440;
    f.xMin = 0; f.xMax = 30; f.yMin = 0; f.yMax = 1000;
    charting::AxesStyle s;
    s.chartColour = QColor(239, 239, 239);
    s.plotColour = Qt::white;
    s.lineColour = Qt::black;
    s.xStep = 2; s.yStep = 100;
    s.xTitle = "Time"; s.yTitle = "Signal";
    s.showXLabels = s.showYLabels = true;

    const auto r = charting_tests::render(f.width, f.height, [&](charting::Canvas& c) {
        // The axes go first because the plot area's fill would cover curves drawn before it.
        charting::DrawGraphAxes(c, f, s);
        charting::DrawSeries(c, f, pressure, QColor(0, 0, 255), charting::msDot, false, 2);
        charting::DrawSeries(c, f, applanation, QColor(255, 0, 0), charting::msDot, false, 2);
        std::vector<analysis::CurvePoint> peaks = {{7.6f, 740}, {16.4f, 640}};
        charting::DrawSeries(c, f, peaks, QColor(0, 128, 0), charting::msCircle, true, 1);
        charting::DrawWaveformScoreBar(c, 7.4f, f.left, f.right, f.top, f.bottom, 0, 30, 0, 1000, true);
    });
    r.save("signal_chart.png");
    // The pressure peak (about 800 at 11.5 ms) lies on its curve's colour.
    const auto peak = charting::MapPointToPixel(f, {11.5f, 800});
    // The peak maps to y 390 - 800 * 0.35 = 110. A few rows either side are searched, as the
    // samples need not hit 11.5 ms exactly; the red curve is far below here and cannot cover the
    // blue.
    int blue = 0;
    for (int dy = -3; dy <= 3; ++dy) blue += r.at(int(peak.X), int(peak.Y) + dy) == QColor(0, 0, 255);
    EXPECT_GT(blue, 0);
    EXPECT_TRUE(r.first("7.4"));
    EXPECT_TRUE(r.first("WS"));
}
