/*
 * Pins the numbers behind the review charts: cell positions, sample indexes, legend slots and text
 * placement. Two tests call plain geometry functions and two draw on a charting canvas. The
 * overlay test checks the returned legend and the painted pixels, so a curve must be drawn as well
 * as listed.
 */
#include "review/ReviewCharts.h"

#include "charting/Canvas.h"
#include "charting/ChartText.h"

#include "review/MeasureStore.h"
#include "tests/review/ReviewFixture.h"
#include "tests/support/RenderHelpers.h"

#include <gtest/gtest.h>

namespace {

using charting_tests::render;

// A cell is 600 / 6 = 100 wide and the gap 17, so the columns step by 117: 17, 134, 251 and so on.
// Cells 6 to 10 form a second row that reuses the columns of 1 to 5.
TEST(SequentialGrid, SixHundredByFourHundred) {
    const review::SequentialGrid g = review::SequentialGridOf(600, 400);
    EXPECT_EQ(g.cw, 100);
    EXPECT_EQ(g.ch, 67);
    EXPECT_EQ(g.gx, 17);
    EXPECT_EQ(g.gy, 26);
    const int columns[5] = {17, 134, 251, 368, 485};
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(review::SequentialCell(g, true, n).x(), columns[n - 1]);
        EXPECT_EQ(review::SequentialCell(g, true, n + 5).x(), columns[n - 1]);
    }
    EXPECT_EQ(review::SequentialCell(g, true, 1).y(), 42);
    EXPECT_EQ(review::SequentialCell(g, true, 6).y(), 119);
    EXPECT_EQ(review::SequentialCell(g, false, 1).y(), 238);
    EXPECT_EQ(review::SequentialCell(g, false, 6).y(), 320);
}

// 7.5 falls on index 100, so a sample spans 0.075, and 12.34 / 0.075 = 164.5 gives 165. 30.0 would
// be index 400, one past the end of 400 samples.
TEST(TimeMarks, IndexOfAnApplanationTime) {
    EXPECT_EQ(review::TimeMarkIndex(12.34f), 165);
    EXPECT_EQ(review::TimeMarkIndex(7.5f), 100);
    EXPECT_EQ(review::TimeMarkIndex(30.0f), -1);  // past the last sample
    EXPECT_EQ(review::TimeMarkIndex(-1.0f), -1);
}

// The peak moves with id (samples 140, 180 and 220), which keeps the curves apart so that no
// colour is hidden under another.
analysis::MeasureSummary measure(int id, const char* eye) {
    analysis::MeasureSummary m;
    m.MeasureID = id;
    m.Eye = eye;
    m.MeasureDate = QDateTime(QDate(2024, 3, id), QTime(9, 30));
    m.Applanation = review_tests::bellSamples(100 + 40 * id, 800).toUtf8();
    m.IOPg = 10 + id;
    return m;
}

TEST(OverlayGraph, ColoursFollowTheOverlayOrder) {
    // The list order is A, B, C; the checks came B, A, C.
    const std::vector<analysis::MeasureSummary> cache{measure(1, "R"), measure(2, "L"), measure(3, "R")};
    // Red is in the low byte: 255 is red, 65280 green and 0xFF0000 blue.
    const std::array<std::int32_t, 4> colours{255, 65280, 0xFF0000, 0xFF40C0};
    std::vector<review::OverlayEntry> legend;
    const auto r = render(640, 400, [&](charting::Canvas& c) {
        legend = review::DrawOverlayGraph(c, cache, {2, 1, 3}, colours, {});
    });
    ASSERT_EQ(legend.size(), 3u);
    EXPECT_EQ(legend[0].slot, 1);  // A green
    EXPECT_EQ(legend[1].slot, 0);  // B red
    EXPECT_EQ(legend[2].slot, 2);  // C blue
    EXPECT_EQ(legend[1].values[1], "12.0");
    int red = 0, green = 0, blue = 0, outside = 0;
    for (int y = 0; y < r.image.height(); ++y)
        for (int x = 0; x < r.image.width(); ++x) {
            const QColor c = r.at(x, y);
            const bool curve = c == Qt::red || c == QColor(0, 255, 0) || c == Qt::blue;
            red += c == Qt::red;
            green += c == QColor(0, 255, 0);
            blue += c == Qt::blue;
            if (curve && (x < 40 || x > 640 - 11 || y < 40 || y > 400 - 40)) ++outside;
        }
    EXPECT_GT(red, 50);
    EXPECT_GT(green, 50);
    EXPECT_GT(blue, 50);
    EXPECT_EQ(outside, 0);
    // The legend still holds three entries here, so it ends up empty only if this call returns an
    // empty one.
    std::vector<analysis::MeasureSummary> five(5, measure(1, "R"));
    render(640, 400, [&](charting::Canvas& c) { legend = review::DrawOverlayGraph(c, five, {1}, colours, {}); });
    EXPECT_TRUE(legend.empty());  // more than four: no curve, no legend
}

// The text is centred on its value's height (5 at 450) until that would leave the box: 10 stops at
// 0 and 0 at 780.
TEST(MiniGauge, ValueTextKeptInsideTheBox) {
    for (float ws : {10.0f, 5.0f, 0.0f}) {
        QImage image(146, 73, QImage::Format_RGB32);
        charting::Canvas c(&image, 2190, 1095);  // twips of the small picture
        const QPointF p = review::DrawMiniScoreGauge(c, ws);
        const QString text = charting::FormatFixed(ws, 1);
        const double h = c.textHeight(text);
        if (ws == 10.0f) { EXPECT_EQ(p.y(), 0); }
        if (ws == 0.0f) { EXPECT_EQ(p.y(), 780); }
        if (ws == 5.0f) { EXPECT_DOUBLE_EQ(p.y() + h / 2, 450); }
        EXPECT_NEAR(p.x() + c.textWidth(text), 1650, 0.01) << ws;
    }
}

}  // namespace
