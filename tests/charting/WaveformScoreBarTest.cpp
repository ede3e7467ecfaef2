#include "tests/support/RenderHelpers.h"

#include "core/Numbers.h"
#include "charting/WaveformScoreBar.h"

#include <gtest/gtest.h>

using charting::Canvas;
using charting_tests::Rendered;

namespace {

const QColor kGrey(128, 128, 128);

// A 640 x 440 signal picture, margins left 60, right 20, top 40, bottom 50,
// 0..30 ms and 0..1000: 18.67 units a ms (a gauge 9 wide), a plot 350 high.
Rendered drawGauge(float ws, bool left, int width = 640, int height = 440) {
    return charting_tests::render(width, height, [&](Canvas& c) {
        charting::DrawWaveformScoreBar(c, ws, 60, 20, 40, 50, 0, 30, 0, 1000, left);
    });
}

double textHeight(double points, const QString& text) {
    QImage img(4, 4, QImage::Format_RGB32);
    Canvas c(&img);
    c.setFontSize(points);
    return c.textHeight(text);
}

}  // namespace

TEST(WaveformScoreBar, ValueAndBarOnlyWithinZeroToTen) {
    // Left placement: X = 116, T = 40 + 350 div 10 = 75, B = round(87.5 + 75) = 162.
    const struct { float ws; const char* text; bool barAtMiddle; } cases[] = {
        {10.0f, "10.0", true}, {7.4f, "7.4", true}, {0.0f, "0.0", false},
        {10.05f, nullptr, false}, {-0.1f, nullptr, false}};
    for (const auto& c : cases) {
        const Rendered r = drawGauge(c.ws, true);
        EXPECT_EQ(r.at(116, 77), kGrey) << c.ws;  // box outline, inset by 2 from T and B
        EXPECT_EQ(r.at(125, 160), kGrey) << c.ws;
        EXPECT_EQ(r.at(120, 120) == kGrey, c.barAtMiddle) << c.ws;
        ASSERT_TRUE(r.first("WS") && r.first("10") && r.first("0")) << c.ws;
        if (!c.text) {
            EXPECT_EQ(r.texts.size(), 3u) << c.ws;
            continue;
        }
        const auto value = r.first(c.text);
        ASSERT_TRUE(value) << c.ws;
        const double yb = 162 - 87.5 * c.ws / 10;
        EXPECT_NEAR(value->at.y(), app::RoundHalfEven(yb) - 0.5 * textHeight(10, c.text), 1e-9);
        EXPECT_LT(value->at.x(), 116 - 5 + 1e-9);
    }
    const Rendered full = drawGauge(10, true);
    EXPECT_EQ(full.at(120, 75), kGrey);  // up to T, above the outline's top
    const auto ten = full.first("10");
    EXPECT_NEAR(ten->at.x(), 116 + 9 + 5, 1e-9);
    EXPECT_NEAR(ten->at.y(), 75 - 0.5 * textHeight(10, "10"), 1e-9);
    const auto ws = full.first("WS");
    EXPECT_NEAR(ws->at.y(), 75 - 1.25 * textHeight(10, "WS"), 1e-9);
}

TEST(WaveformScoreBar, RightPlacementSitsLowNearTheRightEdge) {
    // X = round(640 - 56 - 20) = 564; T = round(227.5 + 40) = 268; B = round(87.5 + 268) = 356.
    const Rendered r = drawGauge(5, false);
    EXPECT_EQ(r.at(564, 270), kGrey);
    EXPECT_EQ(r.at(573, 354), kGrey);
    EXPECT_NE(r.at(564, 268), kGrey);
    EXPECT_EQ(r.at(568, 340), kGrey);  // the bar
    EXPECT_NE(r.at(568, 300), kGrey);  // above the bar, inside the box
}

TEST(WaveformScoreBar, TextShrinksOnNarrowPicturesAndTheBarKeepsHalfAUnit) {
    // 180 wide: 3.33 units a ms, so a gauge 1 wide; texts at 5 points.
    const Rendered r = drawGauge(5, true, 180, 440);
    ASSERT_TRUE(r.first("5.0"));
    for (const auto& t : r.texts) EXPECT_DOUBLE_EQ(t.size, 5) << t.text.toStdString();
    const int X = app::RoundHalfEvenToInt(3 * (100.0 / 30) + 60);
    EXPECT_EQ(r.at(X, 120), kGrey);
    EXPECT_EQ(r.at(X + 1, 120), kGrey);
    EXPECT_NE(r.at(X + 2, 120), kGrey);
}
