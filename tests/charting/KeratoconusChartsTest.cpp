/*
 * Draws the keratoconus bar chart and the match index scale into small pictures and checks them
 * against numbers worked out from the margins. The two drawing helpers put the frame or scale on
 * the canvas first and the bars or pointer on top, then hand back a Rendered. The tests read
 * pixels from it with at and countInRow, and the recorded texts with first and find. Pixel
 * positions follow from the fixed frames, while text heights are measured on the running machine.
 */
#include "tests/support/RenderHelpers.h"

#include "core/Numbers.h"
#include "charting/ChartFrame.h"
#include "charting/KeratoconusCharts.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <array>

using charting::Canvas;
using charting::ChartFrame;
using charting_tests::Rendered;

namespace {

const std::array<QString, 5> kBarNames = {"Normal", "Suspect", "Mild", "Moderate", "Severe"};
const std::array<QString, 4> kScaleNames = {"Normal", "Mild", "Moderate", "Severe"};
const std::array<QColor, 5> kColours = {QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 228, 230),
                                        QColor(255, 152, 152), QColor(255, 0, 0)};

// Takes the margins as top, left, bottom, right, then the size. They are all plain ints, so a
// swapped pair still compiles and only shows as a drawing that misses the expected pixels.
ChartFrame margins(int top, int left, int bottom, int right, int width, int height) {
    ChartFrame f;
    f.top = top; f.left = left; f.bottom = bottom; f.right = right;
    f.width = width; f.height = height;
    return f;
}

// The report's bar chart: 640 x 240, margins 20, 60, 20, 50. PW = 530,
// bars 24 wide, gaps 68, 2 units a percent, baseline at 220.
const ChartFrame kBars = margins(20, 60, 20, 50, 640, 240);

Rendered drawBars(std::array<std::int16_t, 5> percent) {
    return charting_tests::render(640, 240, [&](Canvas& c) {
        charting::DrawProbabilityChartFrame(c, kBars, {}, kBarNames);
        charting::DrawProbabilityBars(c, kBars, percent, kColours);
    });
}

// Left edge of bar k, counted from 1: k gaps and k - 1 bars lie between the left margin and it.
// Bar 1 starts at 68 + 60 = 128, bar 2 at 220 and bar 3 at 312.
int barX(int k) { return (k - 1) * 24 + k * 68 + 60; }

// The height depends on the installed fonts, so expected text positions are computed with it
// instead of being written as numbers. The image is declared before the canvas that works on it,
// so it outlives the canvas.
double textHeightH(double points) {
    QImage img(4, 4, QImage::Format_RGB32);
    Canvas c(&img);
    c.setFontSize(points);
    return c.textHeight("H");
}

// The report's scale: 640 x 120, margins 20, 60, 20, 50: x0 = 134, xe = 590,
// the bar 40 high from y 40 to 80; the pointer's top at 80 + 10 - 10.
const ChartFrame kScale = margins(20, 60, 20, 50, 640, 120);

// kmi is a reference because drawing the pointer writes the clamped value back: 3 goes in and 2
// comes out. A caller needs a variable of its own, set afresh for each value.
Rendered drawScale(double& kmi, const ChartFrame& f = kScale, int lineWidth = 1) {
    return charting_tests::render(f.width, f.height, [&](Canvas& c) {
        charting::DrawMatchIndexScale(c, f, Qt::white, Qt::black, lineWidth, kScaleNames, true);
        charting::DrawMatchIndexPointer(c, f, Qt::black, kmi);
    });
}

}  // namespace

TEST(ProbabilityChart, FullFirstBarAndFlatOthers) {
    // 100 percent is 200 units, so the first bar runs from 220 up to y 20 and y 25 is just inside
    // it.
    const Rendered r = drawBars({100, 0, 0, 0, 0});
    EXPECT_EQ(r.at(barX(1) + 10, 25), kColours[0]);   // filled to the top
    EXPECT_EQ(r.at(barX(1), 25), QColor(Qt::black));  // outlined
    EXPECT_EQ(r.at(barX(2) + 10, 218), QColor(Qt::white));
    // A bar of 0 percent keeps its outline, flattened to one black line on the baseline: x 220 to
    // 244, both ends counted, is 25 pixels.
    EXPECT_EQ(r.countInRow(220, barX(2), barX(2) + 24, QColor(Qt::black)), 25);
    const auto hundred = r.find("100 %");  // the level label, then the bar's
    ASSERT_EQ(hundred.size(), 2u);
    EXPECT_NEAR(hundred[1].at.y(), 20 - textHeightH(10), 1e-9);
    EXPECT_GT(hundred[1].at.x(), barX(1) - 10);
    int bars = 0;
    // The axis writes a "0 %" too, left of the plot; x > 60 leaves just the labels of the four
    // flat bars.
    for (const auto& t : r.find("0 %")) bars += t.at.x() > 60;
    EXPECT_EQ(bars, 4);
}

TEST(ProbabilityChart, NegativePercentageShowsNotSignificant) {
    const Rendered r = drawBars({60, 30, -1, 10, 0});
    const auto ns = r.first("N.S.");
    ASSERT_TRUE(ns);
    EXPECT_NEAR(ns->at.y(), 220 - textHeightH(10), 1e-9);
    EXPECT_LT(ns->at.x(), barX(3) + 12);
    EXPECT_GT(ns->at.x(), barX(3) - 5);
    EXPECT_FALSE(r.first("-1 %"));
    // No black at all here, where a bar of 0 percent would give 25 pixels: a negative value drops
    // the outline as well as the fill.
    EXPECT_EQ(r.countInRow(220, barX(3), barX(3) + 24, QColor(Qt::black)), 0);
    // 60 percent reaches up to 220 - 120 = 100, so y 120 lies in the fill.
    EXPECT_EQ(r.at(barX(1) + 10, 120), kColours[0]);
}

TEST(ProbabilityChart, LevelsNamesTitlesAndCaption) {
    charting::ProbabilityChartStyle s;
    s.axisTitles = s.caption = s.plotArea = true;
    const Rendered r = charting_tests::render(640, 240, [&](Canvas& c) {
        charting::DrawProbabilityChartFrame(c, kBars, s, kBarNames);
    });
    for (int F = 0; F <= 100; F += 10) EXPECT_TRUE(r.first(QString::number(F) + " %")) << F;
    for (const auto& name : kBarNames) {
        const auto t = r.first(name);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->at.y(), 220);
    }
    const auto title = r.first("Probability");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->angle, 90);
    EXPECT_TRUE(r.first("Diagnostic Probabilities"));
    EXPECT_TRUE(r.first("Keratoconus Match Probabilities"));

    // A picture too short for any title size still finishes.
    const ChartFrame tiny = margins(2, 60, 2, 50, 640, 12);
    const Rendered small = charting_tests::render(640, 12, [&](Canvas& c) {
        charting::DrawProbabilityChartFrame(c, tiny, s, kBarNames);
    });
    EXPECT_TRUE(small.first("Probability"));
}

TEST(MatchIndexScale, GradientRunsFromGreenToRed) {
    for (int width : {640, 300, 1200}) {
        double kmi = 1;
        const ChartFrame f = margins(20, 60, 20, 50, width, 120);
        const Rendered r = drawScale(kmi, f);
        // The left end stays at 134 for each width, while the right end is width - 50. Row 60 is
        // the middle of the bar, above the pointer, which starts at 80.
        EXPECT_EQ(r.at(134 + 1, 60), QColor(0, 255, 0)) << width;
        EXPECT_EQ(r.at(width - 50 - 1, 60), QColor(255, 0, 0)) << width;
        const QColor middle = r.at((134 + width - 50) / 2, 60);
        EXPECT_EQ(middle.red(), 255) << width;
        EXPECT_GT(middle.green(), 200) << width;  // yellow half way
    }
    // No room for a gradient: nothing drawn, nothing divided by zero.
    double kmi = 0;
    // At width 200 the right end is 150, which leaves 16 units after 134 for a line width of 6.
    const Rendered narrow = drawScale(kmi, margins(20, 60, 20, 50, 200, 120), 6);
    EXPECT_TRUE(narrow.first("2.000") || narrow.first("0.000"));
}

TEST(MatchIndexScale, PointerAndValueAreClampedToTheEnds) {
    // The value is written with the default locale's decimal separator, so the expected texts need
    // a known locale. The default holds for the whole process, hence this copy to put back at the
    // end.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English));
    // The scale falls from 2 at the left to -1 at the right, so px = 134 + 456 * (2 - kmi) / 3: 1
    // gives 134 + 152 = 286, and 0.1234 gives 419.24, drawn at 419.
    const struct { double kmi, clamped; const char* text; int px; } cases[] = {
        {3, 2, "2.000", 134}, {-5, -1, "-1.000", 590}, {1, 1, "1.000", 286}, {0.1234, 0.1234, "0.123", 419}};
    for (const auto& c : cases) {
        double kmi = c.kmi;
        const Rendered r = drawScale(kmi);
        EXPECT_DOUBLE_EQ(kmi, c.clamped);
        const auto value = r.first(c.text);
        ASSERT_TRUE(value) << c.text;
        EXPECT_TRUE(value->bold);
        EXPECT_EQ(value->colour, QColor(0, 0, 255));
        EXPECT_GE(value->at.x(), 60 + 28);
        EXPECT_LT(value->at.x(), 60 + 50);
        // The arrow's tip just under the bar, at px.
        EXPECT_EQ(r.at(c.px, 86), QColor(0, 0, 255)) << c.kmi;
        EXPECT_EQ(r.at(c.px, 100), QColor(0, 0, 255)) << c.kmi;
        // Eight units aside the tip's row is no longer blue, so the head is narrow there; y 78 is
        // still inside the bar, which the arrow must not enter.
        EXPECT_NE(r.at(c.px - 8, 86), QColor(0, 0, 255)) << c.kmi;
        EXPECT_NE(r.at(c.px, 78), QColor(0, 0, 255)) << c.kmi;
    }
    QLocale::setDefault(QLocale(QLocale::German));
    double kmi = 3;
    EXPECT_TRUE(drawScale(kmi).first("2,000"));
    QLocale::setDefault(saved);
}

TEST(MatchIndexScale, TicksNamesAndTheFourthNameShift) {
    double kmi = 1;
    const Rendered r = drawScale(kmi);
    for (const auto& name : kScaleNames) EXPECT_TRUE(r.first(name));
    EXPECT_TRUE(r.first("KMI"));
    EXPECT_TRUE(r.first("Keratoconus Match Index"));
    EXPECT_TRUE(r.first("1") && r.first("0"));
    // 456 * 2.46134 / 3 is 374.12, which puts the fourth tick at 134 + 374 = 508.
    const double x4 = app::RoundHalfEven(134 + app::RoundHalfEven(456 * 2.46134 / 3));
    EXPECT_EQ(r.first("Severe")->at.x(), x4);  // too close to "Moderate": starts at its tick

    double k2 = 1;
    const ChartFrame wide = margins(20, 60, 20, 50, 3000, 120);
    const Rendered w = drawScale(k2, wide);
    // The same sum at width 3000 puts the tick at 2444; a centred name starts left of that.
    const double wx4 = app::RoundHalfEven(134 + app::RoundHalfEven((2950 - 134) * 2.46134 / 3));
    EXPECT_LT(w.first("Severe")->at.x(), wx4);  // room enough: centred on its tick
}

TEST(MatchIndexScale, PointerPictureIsABlueArrowOnWhite) {
    const QImage p = charting::MatchIndexPointerPicture();
    EXPECT_EQ(p.size(), QSize(30, 56));
    EXPECT_EQ(p.pixelColor(15, 1), QColor(0, 0, 255));
    EXPECT_EQ(p.pixelColor(15, 50), QColor(0, 0, 255));
    EXPECT_EQ(p.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(p.pixelColor(29, 55), QColor(Qt::white));
}
