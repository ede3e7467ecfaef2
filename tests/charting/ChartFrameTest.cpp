#include "tests/support/RenderHelpers.h"

#include "core/Numbers.h"
#include "charting/ChartFrame.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using charting::AxesStyle;
using charting::Canvas;
using charting::ChartFrame;
using charting_tests::Rendered;
using charting_tests::render;

namespace {

const QColor kChart(200, 220, 255);
const QColor kPlot(Qt::white);
const QColor kLine(Qt::black);

// The signal graph's default scale on a 620 x 440 picture: the plot area runs
// from x 60 to 600 (18 units a ms) and from y 20 to 390 (0.37 units a count).
// Grid lines fall every 1 ms (18 units) and every 50 counts (18.5 units).
ChartFrame signalFrame(int width = 620, int height = 440) {
    ChartFrame f;
    f.top = 20; f.left = 60; f.bottom = 50; f.right = 20;
    f.width = width; f.height = height;
    f.xMin = 0; f.xMax = 30; f.yMin = 0; f.yMax = 1000;
    return f;
}

AxesStyle signalStyle() {
    AxesStyle s;
    s.chartColour = kChart; s.plotColour = kPlot; s.lineColour = kLine;
    s.lineWidth = 1;
    s.xStep = 2; s.yStep = 100;
    s.xTitle = "Time"; s.yTitle = "Signal";
    s.showXLabels = s.showYLabels = true;
    return s;
}

Rendered drawFrame(const ChartFrame& f, const AxesStyle& s) {
    return render(f.width, f.height, [&](Canvas& c) { charting::DrawGraphAxes(c, f, s); });
}

// Text sizes in the label font of a picture at least 360 wide.
struct Measure {
    QImage image{10, 10, QImage::Format_RGB32};
    Canvas canvas{&image};
    explicit Measure(double points) { canvas.setFontSize(points); }
    double w(const QString& t) { return canvas.textWidth(t); }
    double h(const QString& t) { return canvas.textHeight(t); }
};

}  // namespace

TEST(ChartFrame, DefaultSignalScaleHasItsGridTicksAndLabels) {
    const Rendered r = drawFrame(signalFrame(), signalStyle());
    Measure m(10);
    // Dotted grid every 1 ms over the white plot area, none between.
    EXPECT_GT(r.countInColumn(78, 21, 389, kChart), 100);
    EXPECT_LT(r.countInColumn(79, 21, 389, kChart), 30);
    EXPECT_GT(r.countInRow(372, 61, 599, kChart), 150);  // 50 counts: a half step
    // Major tick at 2 ms is 10 long, minor tick at 1 ms 5 long.
    EXPECT_EQ(r.at(96, 399), kLine);
    EXPECT_EQ(r.at(96, 400), kChart);
    EXPECT_EQ(r.at(78, 394), kLine);
    EXPECT_NE(r.at(78, 396), kLine);
    // Major tick at 100 counts on the vertical axis, 10 long into the margin.
    EXPECT_EQ(r.at(51, 353), kLine);
    EXPECT_EQ(r.at(50, 353), kChart);

    for (int v = 2; v <= 30; v += 2) {
        const auto label = r.first(QString::number(v));
        ASSERT_TRUE(label) << v;
        EXPECT_NEAR(label->at.x() + m.w(QString::number(v) + ".0") / 2, 60 + 18 * v, 0.5) << v;
        EXPECT_NEAR(label->at.y(), 390 + m.h("0.0"), 0.01);
    }
    for (int v = 100; v <= 1000; v += 100) {
        const auto label = r.first(QString::number(v));
        ASSERT_TRUE(label) << v;
        const QString wide = QString::number(v) + ".0";
        EXPECT_NEAR(label->at.x(), 60 - m.w(wide) - 15, 0.01) << v;
        const float y = 390 - static_cast<float>(v) * 0.37f;
        EXPECT_EQ(label->at.y(), app::RoundHalfEven(y - m.h(wide) / 2)) << v;
    }
    // Both origins read 0: the vertical one with its top on the bottom edge.
    const auto zeros = r.find("0");
    ASSERT_EQ(zeros.size(), 2u);
    EXPECT_NEAR(zeros[0].at.x(), 60 - m.w("0.0") / 2, 0.01);
    EXPECT_NEAR(zeros[0].at.y(), 390 + m.h("0.0"), 0.01);
    EXPECT_NEAR(zeros[1].at.x(), 60 - m.w("0.0") - 15, 0.01);
    EXPECT_EQ(zeros[1].at.y(), 390);
    EXPECT_TRUE(r.find("32").empty());
}

TEST(ChartFrame, RangeAcrossZeroPutsTheHorizontalAxisAtZero) {
    ChartFrame f = signalFrame();
    f.yMin = -4; f.yMax = 4;
    AxesStyle s = signalStyle();
    s.yStep = 1;
    const Rendered r = drawFrame(f, s);
    // 370 / 8 = 46.25 units an SD: zero is at 390 - 185 = 205.
    EXPECT_EQ(r.countInRow(205, 50, 599, kLine), 550);  // reaches 10 into the margin
    EXPECT_EQ(r.at(96, 214), kLine);                     // major tick below the axis
    EXPECT_EQ(r.at(51, 390 - 46), kLine);                // vertical ticks stay at the left edge
    const auto two = r.first("2");
    ASSERT_TRUE(two);
    EXPECT_GT(two->at.y(), 205);
    EXPECT_LT(two->at.y(), 230);
    for (const auto& t : r.find("0")) EXPECT_LT(t.at.x(), 45) << "no origin label under the axis";
    EXPECT_TRUE(r.first("-4"));  // the vertical origin keeps its label
}

TEST(ChartFrame, RangeAwayFromZeroLabelsFromItsMinimum) {
    ChartFrame f = signalFrame();
    f.yMin = 10; f.yMax = 40;
    AxesStyle s = signalStyle();
    s.yStep = 10;
    const Rendered r = drawFrame(f, s);
    Measure m(10);
    const float ys = 370.0f / 30.0f;
    for (int v : {15, 25, 35}) {  // grid rows at every half step
        const int y = app::RoundHalfEvenToInt(390 - (v - 10) * ys);
        EXPECT_GT(r.countInRow(y, 61, 599, kChart), 150) << v;
    }
    const auto yLabel = [&](const QString& text) -> std::optional<charting::PrintedText> {
        for (const auto& t : r.find(text))
            if (t.at.x() < 60) return t;
        return std::nullopt;
    };
    for (int v : {20, 30, 40}) {
        const auto label = yLabel(QString::number(v));
        ASSERT_TRUE(label) << v;
        const float y = 390 - static_cast<float>(v - 10) * ys;
        EXPECT_EQ(label->at.y(), app::RoundHalfEven(y - m.h("20.0") / 2)) << v;
    }
    const auto origin = yLabel("10");
    ASSERT_TRUE(origin);
    EXPECT_EQ(origin->at.y(), 390);
    EXPECT_FALSE(yLabel("15"));
}

TEST(ChartFrame, FractionalStepsUseOneDecimalWithTheLocaleSeparator) {
    const QLocale saved;
    ChartFrame f = signalFrame();
    f.xMax = 2;
    AxesStyle s = signalStyle();
    s.xStep = 0.5;
    for (const auto& [locale, half, oneHalf] :
         {std::tuple{QLocale(QLocale::English), "0.5", "1.5"},
          std::tuple{QLocale(QLocale::German), "0,5", "1,5"}}) {
        QLocale::setDefault(locale);
        const Rendered r = drawFrame(f, s);
        for (const char* label : {half, "1", oneHalf, "2"}) EXPECT_TRUE(r.first(label)) << label;
    }
    // Ten single-precision additions of 0.1 miss 1 by a hair: "1.0", not "1".
    QLocale::setDefault(QLocale(QLocale::English));
    s.xStep = 0.2;
    const Rendered r = drawFrame(f, s);
    EXPECT_TRUE(r.first("1.0"));
    EXPECT_FALSE(r.first("1"));
    QLocale::setDefault(saved);
}

TEST(ChartFrame, LabelsThatWouldTouchAreSkippedButTheirTicksDrawn) {
    ChartFrame f = signalFrame();
    AxesStyle s = signalStyle();
    s.xStep = 0.5;  // a major tick every 9 units, labels about as wide
    const Rendered r = drawFrame(f, s);
    Measure m(10);
    std::vector<charting::PrintedText> labels;
    for (const auto& t : r.texts)
        if (t.at.y() > 390 && t.at.y() < 410 && t.at.x() > 55) labels.push_back(t);
    ASSERT_GT(labels.size(), 5u);
    EXPECT_LT(labels.size(), 60u);
    for (std::size_t i = 1; i < labels.size(); ++i)
        EXPECT_GE(labels[i].at.x() - labels[i - 1].at.x(), m.w(labels[i].text)) << i;
    for (int k = 1; k <= 60; ++k) EXPECT_EQ(r.at(60 + 9 * k, 399), kLine) << k;
}

TEST(ChartFrame, ShadedTriangleIsTheDarkerPlotColour) {
    const struct { QColor plot, shade; } cases[] = {
        {QColor(239, 239, 239), QColor(223, 223, 223)},
        {QColor(10, 100, 200), QColor(10, 84, 184)},
    };
    for (const auto& c : cases) {
        AxesStyle s = signalStyle();
        s.plotColour = c.plot;
        s.shade = true;
        const Rendered r = drawFrame(signalFrame(), s);
        EXPECT_EQ(r.at(580, 385), c.shade);  // below the diagonal
        EXPECT_EQ(r.at(83, 25), c.plot);     // above it
        EXPECT_EQ(r.at(599, 200), kChart);   // outlined in the chart colour
    }
}

TEST(ChartFrame, FontsShrinkOnSmallPictures) {
    const struct { int w, h; double label, title, bottomTitle; } cases[] = {
        {720, 480, 10, 12, 10}, {180, 120, 5, 6, 5}};
    for (const auto& c : cases) {
        ChartFrame f = signalFrame(c.w, c.h);
        f.left = 30; f.top = 10; f.bottom = 20; f.right = 10;
        AxesStyle s = signalStyle();
        s.chartTitle = "Trend";
        const Rendered r = drawFrame(f, s);
        ASSERT_TRUE(r.first("30") && r.first("Time") && r.first("Trend")) << c.w;
        EXPECT_DOUBLE_EQ(r.first("30")->size, c.label);
        EXPECT_DOUBLE_EQ(r.first("Time")->size, c.title);
        EXPECT_TRUE(r.first("Time")->bold);
        EXPECT_DOUBLE_EQ(r.first("Trend")->size, c.title);
        s.xTitleAtBottom = true;
        const Rendered bottom = drawFrame(f, s);
        ASSERT_EQ(bottom.find("Time").size(), 1u);
        EXPECT_DOUBLE_EQ(bottom.first("Time")->size, c.bottomTitle);
    }
}

TEST(ChartFrame, TitlesSitWhereTheLayoutExpects) {
    AxesStyle s = signalStyle();
    s.xTitleAtBottom = true;
    const Rendered r = drawFrame(signalFrame(), s);
    Measure bold(10);
    bold.canvas.setFontBold(true);
    const auto time = r.first("Time");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->at.x(), app::RoundHalfEven(620 - bold.w("Time")) / 2);
    EXPECT_NEAR(time->at.y(), 440 - bold.h("H"), 0.01);

    s.yTitle = "Signal Analysis";
    const Rendered two = drawFrame(signalFrame(), s);
    const auto top = two.first("Waveform"), under = two.first("Analysis");
    ASSERT_TRUE(top && under);
    EXPECT_EQ(top->at.x(), under->at.x());
    EXPECT_GT(under->at.y(), top->at.y() + 15);

    s.yTitle = "A rather long vertical title";
    const Rendered narrow = drawFrame(signalFrame(), s);
    ASSERT_TRUE(narrow.first(s.yTitle));
    EXPECT_EQ(narrow.first(s.yTitle)->at.x(), 0);
}

// The x title sits two label lines under the axis and is one line high; on a
// picture 360 or more wide a line of the 12 point bold title font is 17.875
// pixels, so the title reaches 53.625 pixels under the plot area: 54. Narrower pictures shrink
// the font (251 wide: 11 pixels, lines of 13), and the usual 40 holds it.
TEST(ChartFrame, TheBottomMarginGrowsOnlyWhereTheXTitleDoesNotFit) {
    const struct { const char* what; int width, height, bottom; bool labels, atBottom; QString title; int margin; }
        cases[] = {
            {"full size", 640, 440, 40, true, false, "Time", 54},
            {"a session window", 489, 438, 40, true, false, "Time", 54},
            {"no labels: one line down", 640, 440, 40, false, false, "Time", 40},
            {"a narrow window", 251, 227, 40, true, false, "Time", 40},
            {"a wider margin stays", 640, 440, 70, true, false, "Time", 70},
            {"title along the bottom edge", 640, 440, 40, true, true, "Time", 40},
            {"no title", 640, 440, 40, true, false, "", 40},
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AxesStyle s = signalStyle();
        s.showXLabels = c.labels;
        s.xTitleAtBottom = c.atBottom;
        s.xTitle = c.title;
        QImage image(c.width, c.height, QImage::Format_RGB32);
        Canvas canvas(&image);
        canvas.setFontSize(7);
        EXPECT_EQ(charting::BottomMarginForXTitle(canvas, s, c.bottom), c.margin);
        EXPECT_DOUBLE_EQ(canvas.fontSize(), 7) << "the caller's font is left as it was";
        EXPECT_FALSE(canvas.fontBold());
    }
    // Drawn with the grown margin, the title's line ends within the picture's last row.
    ChartFrame f = signalFrame(640, 440);
    f.bottom = 54;
    const Rendered r = drawFrame(f, signalStyle());
    ASSERT_TRUE(r.first("Time"));
    EXPECT_NEAR(r.first("Time")->at.y(), 386 + 2 * 17.875, 0.01);
}

TEST(ChartFrame, BadStepsDrawNoGridAndReturn) {
    for (double step : {0.0, -2.0, 1e-12}) {
        AxesStyle s = signalStyle();
        s.xStep = step;
        s.yStep = step;
        const Rendered r = drawFrame(signalFrame(), s);
        EXPECT_EQ(r.countInColumn(78, 21, 389, kChart), 0) << step;
        EXPECT_EQ(r.at(5, 5), kChart) << step;  // the rest of the frame is there
        EXPECT_EQ(r.countInColumn(60, 21, 390, kLine), 370) << step;
    }
}

TEST(ChartFrame, MapPointToPixelFollowsTheScales) {
    const ChartFrame f = signalFrame();
    const struct { float x, y, px, py; } cases[] = {
        {0, 0, 60, 390}, {30, 1000, 600, 20}, {15, 500, 330, 205},
        {40, -100, 780, 427}, {0.075f, 333, 61.35f, 266.79f}};
    for (const auto& c : cases) {
        const analysis::CurvePoint p = charting::MapPointToPixel(f, {c.x, c.y});
        EXPECT_NEAR(p.X, c.px, 1e-3) << c.x;
        EXPECT_NEAR(p.Y, c.py, 1e-3) << c.y;
    }
}
