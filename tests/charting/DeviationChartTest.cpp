/*
 * Renders the waveform parameter deviation chart into an image and probes it at the marker
 * positions that plotting reports. The Chart fixture holds the parameter table, the display order
 * and those positions; a test moves chosen rows off their mean, draws, and only then reads the
 * positions. Expected coordinates follow from the page frame's margins, 43 columns and 8 SD of
 * height. Other tests compare the bands, level lines and printed texts.
 */
#include "tests/support/RenderHelpers.h"

#include "core/Numbers.h"
#include "charting/ChartFrame.h"
#include "charting/DeviationChart.h"

#include <gtest/gtest.h>

#include <array>

using charting::Canvas;
using charting::ChartFrame;
using charting::DeviationChartStyle;
using charting::MarkerPosition;
using charting_tests::Rendered;

namespace {

const QColor kPlot(250, 250, 250);

// The review window's analysis page: 640 x 240, margins 20, 40, 20, 10.
// 43 columns of 590/43 units, 25 units an SD, the mean at y = 120.
ChartFrame pageFrame(int width = 640) {
    // The plot area runs from x 40 to 630 and from y 20 to 220, so its 200 units of height cover
    // -4 to +4 SD.
    ChartFrame f;
    f.top = 20; f.left = 40; f.bottom = 20; f.right = 10;
    f.width = width; f.height = 240;
    return f;
}

// Two indexes are in play: table is indexed by parameter row, while order and positions go by
// display position. Row 1, for example, is shown at position 0.
struct Chart {
    charting::WaveformParameterTable table;
    charting::WaveformParameterOrder order;
    std::array<MarkerPosition, 42> positions{};
    Chart() {
        charting::InitWaveformParameterNorms(table);
        charting::InitWaveformParameterOrder(order);
        // With each value on its mean, all markers start at y 120, and a test sees only the
        // deviations it sets.
        for (auto& row : table) row.Value = row.Mean;
    }
    void setZ(int row, double z) { table[row].Value = table[row].Mean + z * table[row].SD; }
    Rendered draw(const DeviationChartStyle& style, const ChartFrame& f = pageFrame()) {
        return charting_tests::render(f.width, f.height, [&](Canvas& c) {
            // The frame goes down first, since its bands or plot fill would otherwise cover the
            // markers. Plotting then fills positions, which hold zeros until the first draw.
            charting::DrawDeviationChartFrame(c, f, style, table);
            charting::PlotParameterDeviations(c, f, table, order, positions);
        });
    }
};

// Display position p sits in column p + 1. Column 1 is 590 / 43 + 40 = 53.72, so x 54; the 50 is
// the left and right margins together.
double columnX(int column, int width = 640) {
    return app::RoundHalfEven(column * ((width - 50) / 43.0) + 40);
}

}  // namespace

// Limits belong to the inner colour: exactly 2 SD is still yellow. At 5 and -7 the marker turns
// grey and is held at 3.8 SD, inside the plot area.
TEST(DeviationChart, MarkerColourFollowsTheDeviation) {
    // IOPcc (row 1) is shown first, in a box; move it and read its fill.
    const struct { double z; QColor fill; double level; } cases[] = {
        {0, QColor(0, 255, 0), 0},       {1, QColor(0, 255, 0), 1},
        {-1.5, QColor(255, 255, 0), -1.5}, {2, QColor(255, 255, 0), 2},
        {2.5, QColor(255, 0, 0), 2.5},   {-3.7, QColor(255, 0, 0), -3.7},
        {5, QColor(112, 112, 112), 3.8f}, {-7, QColor(112, 112, 112), -3.8f}};
    for (const auto& c : cases) {
        Chart chart;
        chart.setZ(1, c.z);
        const Rendered r = chart.draw({});
        const MarkerPosition m = chart.positions[0];
        EXPECT_EQ(m.X, columnX(1)) << c.z;
        // Halves round to even: 2.5 SD gives 220 - 6.5 x 25 = 57.5, so y 58.
        EXPECT_EQ(m.Y, app::RoundHalfEven(220 - (c.level + 4) * 25.0)) << c.z;
        // The next marker is on the mean, so the line leaves a raised marker downwards and a
        // lowered one upwards; the probe goes the other way.
        const int probeY = c.z < 0 ? m.Y + 2 : m.Y - 2;  // away from the joining lines
        EXPECT_EQ(r.at(m.X, probeY), c.fill) << c.z;
    }
}

TEST(DeviationChart, CircledParametersAndColumns) {
    Chart chart;
    const Rendered r = chart.draw({});
    // WS at display position 4 sits in column 5, circled; aindex at 39 in column 40, boxed.
    EXPECT_EQ(chart.positions[4].X, columnX(5));
    EXPECT_EQ(chart.positions[39].X, columnX(40));
    for (int p = 0; p < 42; ++p) {
        const QString name = chart.table[chart.order[p]].Name.toLower();
        const bool circled = QStringList{"crf", "dslope1", "p2area", "h2", "ws", "p2area1", "h21"}.contains(name);
        const MarkerPosition m = chart.positions[p];
        EXPECT_EQ(m.Y, 120) << p;
        // Three pixels out diagonally lies on a box's outline but outside a circle, which tells
        // the two shapes apart.
        EXPECT_EQ(r.at(m.X - 3, m.Y - 3) == QColor(Qt::black), !circled) << name.toStdString();
    }
}

TEST(DeviationChart, MarkersAreJoinedFromTheSecondOn) {
    Chart chart;
    chart.setZ(1, 3);   // first marker high
    chart.setZ(0, -3);  // second low
    const Rendered r = chart.draw({});
    const MarkerPosition a = chart.positions[0], b = chart.positions[1];
    // The markers are at y 45 and 195, so row 120 is crossed once by the steep line between them.
    EXPECT_EQ(r.countInRow((a.Y + b.Y) / 2, a.X, b.X, Qt::black), 1);
    // Nothing joins the first marker to the plot's lower-left corner.
    const int midY = (a.Y + 220) / 2;
    // A line from the corner at (40, 220) would cross this row, y 132, near x 47, inside the range
    // searched. The range stops short of the marker's own outline.
    EXPECT_EQ(r.countInRow(midY, 41, a.X - 5, Qt::black), 0);
}

TEST(DeviationChart, BandsShowUnlessThePlotAreaIsFilled) {
    const struct { double column; QColor band; } bands[] = {
        {10, QColor(225, 250, 146)}, {30, QColor(199, 217, 205)}, {41, QColor(240, 179, 249)}};
    Chart chart;
    const Rendered open = chart.draw({});
    DeviationChartStyle filled;
    filled.plotArea = true;
    filled.plotColour = kPlot;
    const Rendered covered = chart.draw(filled);
    // This is y 58, between the +2 SD level at 70 and the +3 SD level at 45.
    const int y = 220 - 25 * 6 - 12;  // between levels, away from markers
    for (const auto& b : bands) {
        const int x = app::RoundHalfEvenToInt(b.column * (590 / 43.0) + 40 + 4);
        EXPECT_EQ(open.at(x, y), b.band) << b.column;
        EXPECT_EQ(covered.at(x, y), kPlot) << b.column;
    }
    // The first band starts halfway between positions 4 and 5.
    const int x0 = app::RoundHalfEvenToInt(5.5 * static_cast<float>(590 / 43.0) + 40);
    // 5.5 columns come to 115.47, so the band's first pixel is x 115 and 114 is still outside it.
    EXPECT_EQ(open.at(x0, y), QColor(225, 250, 146));
    EXPECT_NE(open.at(x0 - 1, y), QColor(225, 250, 146));
}

TEST(DeviationChart, LevelLinesAndEvenLabels) {
    Chart chart;
    const Rendered r = chart.draw({});
    for (const char* label : {"-4", "-2", "0", "2", "4"}) EXPECT_TRUE(r.first(label)) << label;
    for (const char* label : {"-3", "-1", "1", "3"}) EXPECT_FALSE(r.first(label)) << label;
    const int x = 45;  // left of the first marker
    EXPECT_EQ(r.at(x, 120), QColor(0, 255, 0));      // the mean, 3 wide
    EXPECT_EQ(r.at(x, 121), QColor(0, 255, 0));
    EXPECT_EQ(r.at(x, 70), QColor(255, 0, 0));       // +2 SD
    EXPECT_EQ(r.at(x, 170), QColor(255, 0, 0));      // -2 SD
    // A dotted line paints only part of the row, so the test asks for a minimum count instead of a
    // full run.
    EXPECT_GT(r.countInRow(95, 41, 600, QColor(255, 0, 255)), 50);  // +1 SD dotted
    // x 31 is 9 left of the axis: a 10-long tick reaches it, a 5-long one does not.
    EXPECT_EQ(r.at(31, 70), QColor(Qt::black));      // 10-long tick at an even level
    EXPECT_NE(r.at(31, 95), QColor(Qt::black));      // 5-long tick at an odd one
}

TEST(DeviationChart, NamesCaptionAndLegend) {
    Chart chart;
    DeviationChartStyle s;
    s.names = s.caption = s.legend = true;
    const Rendered r = chart.draw(s);
    // The parameter names are the texts printed at 90 degrees, and they are logged in display
    // order, so index 4 here is position 4.
    std::vector<charting::PrintedText> names;
    for (const auto& t : r.texts)
        if (t.angle == 90) names.push_back(t);
    ASSERT_EQ(names.size(), 42u);
    EXPECT_EQ(names[0].text, "IOPcc");
    EXPECT_EQ(names[4].text, "WS");
    EXPECT_EQ(names[0].at.y(), 220);
    EXPECT_TRUE(r.first("Waveform Parameter Deviation From Mean"));
    EXPECT_TRUE(r.first("Waveform Parameter Deviation From Mean")->bold);
    for (const char* text : {"Height, Width, Area", "Slope, Slew", "Noise", "Used in KMI",
                             "Other Waveform Parameters"})
        EXPECT_TRUE(r.first(text)) << text;
    EXPECT_EQ(r.first("Noise")->at.y(), 220);

    // Narrow columns: the names never print larger than a column.
    Chart narrow;
    ChartFrame f = pageFrame();
    f.right = 400;
    const Rendered small = narrow.draw(s, f);
    // The wide right margin leaves 200 units for 43 columns, about 4.65 each.
    const double colW = (640 - 440) / 43.0;
    int names2 = 0;
    for (const auto& t : small.texts)
        if (t.angle == 90) {
            // The tolerance allows for a size kept in single precision.
            EXPECT_NEAR(t.size, colW, 1e-5);
            ++names2;
        }
    // Without this count the loop would pass even if no names were printed.
    EXPECT_EQ(names2, 42);
    // On the full page a column is 13.72 wide, yet the names stay at 10, so the column width
    // limits the size only when it is smaller.
    for (const auto& t : names) EXPECT_DOUBLE_EQ(t.size, 10);
}
