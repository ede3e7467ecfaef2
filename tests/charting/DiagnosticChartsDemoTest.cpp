// Renders the analysis charts of one realistic measure for a person to look
// at: build/test-output/deviation_chart.png, deviation_chart_signal_view.png,
// kc_probabilities.png and kc_match_index.png.
#include "tests/support/RenderHelpers.h"

#include "analysis/KeratoconusScore.h"
#include "charting/ChartFrame.h"
#include "charting/ChartText.h"
#include "charting/DeviationChart.h"
#include "charting/KeratoconusCharts.h"

#include <gtest/gtest.h>

#include <array>

using charting::Canvas;
using charting::ChartFrame;

namespace {

// A measure with a softish cornea: low CRF and CH, lower second peak.
charting::WaveformParameterTable realisticMeasure() {
    // The norms must be in the table first, because each Value below is worked out from the Mean
    // and SD of its own entry. Without them there would be no scale for the multipliers to act on.
    charting::WaveformParameterTable table;
    charting::InitWaveformParameterNorms(table);
    // Deviations in units of SD, one for each of the 42 table entries and in table order. They run
    // from -2.2 (entry 39) to 2.3 (entry 26), so the charts get points on both sides of the mean.
    // Entry 2, for example, ends up at Mean - 1.9 * SD.
    const double z[42] = {0.4, -0.3, -1.9, -1.6, 0.2, -0.1, -1.1, -1.4, 0.6, 1.2, 0.3, -0.5,
                          -1.3, -0.8, 0.9, 1.4, -0.7, -1.7, 0.5, -0.2, 1.1, 1.6, -0.6, -0.9,
                          0.1, -0.4, 2.3, -0.9, -0.8, -1.5, 0.7, 1.3, 0.2, -0.3, -0.6, -1.0,
                          0.8, 1.1, -0.4, -2.2, 0.3, 0.9};
    for (int i = 0; i < 42; ++i) table[i].Value = table[i].Mean + z[i] * table[i].SD;
    return table;
}

// Arguments go top, left, bottom, right, then the image size. The size must be the one given to
// render() for the same chart, since the frame is laid out from these numbers and not from the
// canvas.
ChartFrame margins(int top, int left, int bottom, int right, int width, int height) {
    ChartFrame f;
    f.top = top; f.left = left; f.bottom = bottom; f.right = right;
    f.width = width; f.height = height;
    return f;
}

}  // namespace

TEST(DiagnosticChartsDemo, RendersTheChartsOfARealisticMeasure) {
    const auto table = realisticMeasure();
    charting::WaveformParameterOrder order;
    charting::InitWaveformParameterOrder(order);
    // Zeroed at the start, so an entry that the plotting never reaches keeps X = 0 and fails the
    // check against the left margin further down.
    std::array<charting::MarkerPosition, 42> positions{};

    // The review window's analysis page.
    const ChartFrame page = margins(20, 40, 20, 10, 640, 240);
    charting::DeviationChartStyle pageStyle;
    pageStyle.caption = pageStyle.legend = true;
    const auto deviation = charting_tests::render(640, 240, [&](Canvas& c) {
        c.clear(QColor(239, 239, 239));
        charting::DrawDeviationChartFrame(c, page, pageStyle, table);
        charting::PlotParameterDeviations(c, page, table, order, positions);
    });
    deviation.save("deviation_chart.png");
    // 40 is the left margin of the page frame. This has to run before the signal view is drawn,
    // because that plot gets the same array with a left margin of 50.
    for (const auto& p : positions) EXPECT_GT(p.X, 40);

    // The signal window's parameter view: plot area, names and caption.
    const ChartFrame view = margins(40, 50, 60, 20, 720, 420);
    charting::DeviationChartStyle viewStyle;
    viewStyle.plotArea = viewStyle.names = viewStyle.caption = true;
    viewStyle.plotColour = QColor(255, 255, 240);
    const auto signalView = charting_tests::render(720, 420, [&](Canvas& c) {
        c.clear(QColor(239, 239, 239));
        charting::DrawDeviationChartFrame(c, view, viewStyle, table);
        charting::PlotParameterDeviations(c, view, table, order, positions);
    });
    signalView.save("deviation_chart_signal_view.png");

    // Its keratoconus result from the seven inputs.
    analysis::KCFeatures features{};
    // The score inputs are picked by table index from the values that were plotted above, so the
    // pictures describe one and the same measure. The seven multipliers are -1.9, -1.4, -1.3,
    // -1.7, -0.9, -1.5 and -1.1 in the order of these lines: each input lies on the negative side
    // of its mean.
    features[analysis::kcCRF] = table[2].Value;
    features[analysis::kcP2Area] = table[7].Value;
    features[analysis::kcDSlope1] = table[12].Value;
    features[analysis::kcH2] = table[17].Value;
    features[analysis::kcWS] = table[27].Value;
    features[analysis::kcP2Area50] = table[29].Value;
    features[analysis::kcP1Area] = table[6].Value;
    const analysis::KCScore score = analysis::CalculateKCScore(features);

    const std::array<QString, 5> barNames = {"Normal", "Suspect", "Mild", "Moderate", "Severe"};
    const std::array<QColor, 5> colours = {QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 165, 0),
                                           QColor(255, 140, 0), QColor(255, 0, 0)};
    // The signal window's KC view: plot area and axis titles.
    const ChartFrame bars = margins(40, 90, 70, 30, 640, 360);
    charting::ProbabilityChartStyle barStyle;
    barStyle.plotArea = barStyle.axisTitles = true;
    barStyle.plotColour = QColor(255, 255, 240);
    const auto probabilities = charting_tests::render(640, 360, [&](Canvas& c) {
        c.clear(QColor(239, 239, 239));
        charting::DrawProbabilityChartFrame(c, bars, barStyle, barNames);
        charting::DrawProbabilityBars(c, bars, score.Probabilities, colours);
    });
    probabilities.save("kc_probabilities.png");
    int labelled = 0;
    // Looks each probability up by its label text, such as "20 %", and counts the hits. Two
    // classes with equal percentages search for the same text, so a count of 5 means that no
    // probability lacks a label, not that five different labels exist.
    for (auto p : score.Probabilities) labelled += bool(probabilities.first(QString::number(p) + " %"));
    EXPECT_EQ(labelled, 5);

    const std::array<QString, 4> scaleNames = {"Normal", "Mild", "Moderate", "Severe"};
    double kmi = score.MatchIndex;
    const ChartFrame scale = margins(24, 10, 2, 10, 640, 100);
    const auto matchIndex = charting_tests::render(640, 100, [&](Canvas& c) {
        c.clear(QColor(239, 239, 239));
        // The scale goes first and the pointer over it, as later drawing covers earlier drawing.
        charting::DrawMatchIndexScale(c, scale, Qt::white, Qt::black, 1, scaleNames, true);
        charting::DrawMatchIndexPointer(c, scale, Qt::black, kmi);
    });
    matchIndex.save("kc_match_index.png");
    EXPECT_TRUE(matchIndex.first(charting::FormatFixed(kmi, 3)));
}
