/*
 * Draws short series of points into a small white picture and counts or samples pixels to pin down
 * what DrawSeries does with clamping, hidden points, marker shapes, pen widths and rounding. Most
 * tests use a frame where one data unit is ten pixels, so expected places can be worked out by
 * hand. The drawing changes its input points and the canvas's pen, so tests make new points for
 * each drawing, and one test shares a canvas on purpose.
 */
#include "tests/support/RenderHelpers.h"

#include "charting/ChartFrame.h"
#include "charting/Series.h"

#include <gtest/gtest.h>

#include <vector>

using analysis::CurvePoint;
using charting::Canvas;
using charting::ChartFrame;
using charting_tests::Rendered;

namespace {

const QColor kRed(255, 0, 0);
const QColor kWhite(Qt::white);

// Plot area 10..190 both ways, ten units a data unit: (x, y) -> (10 + 10x, 190 - 10y).
ChartFrame squareFrame() {
    ChartFrame f;
    f.top = f.left = f.bottom = f.right = 10;
    f.width = f.height = 200;
    f.xMin = 0; f.xMax = 18; f.yMin = 0; f.yMax = 18;
    return f;
}

// The points are taken by a reference that is not const, since DrawSeries writes clamped
// coordinates back into them.
Rendered drawSeries(std::vector<CurvePoint>& pts, int shape, bool filled, int lineWidth,
                    const ChartFrame& f = squareFrame()) {
    return charting_tests::render(f.width, f.height, [&](Canvas& c) {
        charting::DrawSeries(c, f, pts, kRed, shape, filled, lineWidth);
    });
}

// Counts whatever is not pure white in a square of side 2 * reach + 1, so reach 3 looks at 49
// pixels.
int paintedAround(const Rendered& r, int cx, int cy, int reach) {
    int n = 0;
    for (int y = cy - reach; y <= cy + reach; ++y)
        for (int x = cx - reach; x <= cx + reach; ++x) n += r.at(x, y) != kWhite;
    return n;
}

}  // namespace

TEST(Series, PointsAboveTheMaximaLandOnTheEdgeAndAreWrittenBack) {
    std::vector<CurvePoint> pts = {{2, 25}, {4, 5}, {20, 5}};
    const Rendered r = drawSeries(pts, charting::msSquare, true, 1);
    EXPECT_FLOAT_EQ(pts[0].Y, 18);  // the first point too
    EXPECT_FLOAT_EQ(pts[2].X, 18);
    EXPECT_FLOAT_EQ(pts[1].Y, 5);
    EXPECT_EQ(r.at(30, 10), kRed);   // marker on the top edge
    EXPECT_EQ(r.at(190, 140), kRed); // marker on the right edge
    // The line runs from (30, 10) to (50, 140) and crosses row 75 at x 40. Drawn from the
    // unclamped Y of 25 it would cross near x 43.5, outside the counted span.
    EXPECT_EQ(r.countInRow(75, 38, 42, kRed), 1);  // the line down from the clamped point
    EXPECT_EQ(r.at(120, 140), kRed);
}

TEST(Series, PointOutsideHidesItsLinesAndTheNextMarker) {
    // The second point is below yMin, and unlike a value above the maximum it is not clamped but
    // treated as outside. The pixels are (30, 140), (50, 195), (70, 140) and (90, 140); the
    // samples at y 167 are half way along the two missing lines.
    std::vector<CurvePoint> pts = {{2, 5}, {4, -0.5f}, {6, 5}, {8, 5}};
    const Rendered r = drawSeries(pts, charting::msCircle, false, 1);
    EXPECT_GT(paintedAround(r, 30, 140, 4), 10);  // first marker
    EXPECT_EQ(paintedAround(r, 50, 195, 4), 0);   // outside: no marker
    EXPECT_EQ(r.at(40, 167), kWhite);             // no line to it
    EXPECT_EQ(r.at(60, 167), kWhite);             // nor from it
    // x 66 is left of where the line to the last point starts, so only a marker at 70 could paint
    // it.
    EXPECT_EQ(r.at(66, 140), kWhite);             // the next marker is left out
    EXPECT_EQ(r.at(80, 140), kRed);               // the line back to it is drawn
    EXPECT_GT(paintedAround(r, 90, 140, 4), 10);
}

TEST(Series, OnePointDrawsItsMarkerOnly) {
    std::vector<CurvePoint> pts = {{9, 9}};
    const Rendered r = drawSeries(pts, charting::msSquare, true, 1);
    EXPECT_EQ(paintedAround(r, 100, 100, 3), 49);
    // The same 49 with a wider reach shows that nothing is painted outside the 7 x 7 marker.
    EXPECT_EQ(paintedAround(r, 100, 100, 8), 49);
}

TEST(Series, MarkerShapesAndTheirFill) {
    // A filled square is 7 * 7 = 49 pixels and its bare outline 4 * 6 = 24. A count of -1 means it
    // is not checked; unknown shape numbers draw nothing.
    const struct { int shape; bool filled; int centrePainted; int count; } cases[] = {
        {charting::msSquare, true, 1, 49},
        {charting::msSquare, false, 0, 24},
        {charting::msCircle, true, 1, -1},
        {charting::msCircle, false, 0, -1},
        {charting::msTriangle, true, 0, -1},  // an outline only, whatever the fill flag
        {7, true, 0, 0},
        {-1, true, 0, 0},
    };
    for (const auto& c : cases) {
        std::vector<CurvePoint> pts = {{9, 9}};
        const Rendered r = drawSeries(pts, c.shape, c.filled, 1);
        EXPECT_EQ(r.at(100, 100) == kRed, c.centrePainted == 1) << c.shape << c.filled;
        if (c.count >= 0) { EXPECT_EQ(paintedAround(r, 100, 100, 5), c.count) << c.shape; }
        if (c.shape == charting::msTriangle) { EXPECT_EQ(r.at(100, 104), kRed); }
    }
}

TEST(Series, CrossesUseAPenOfTwoWhateverTheLineWidth) {
    for (int shape : {charting::msDiagonalCross, charting::msUprightCross}) {
        std::vector<CurvePoint> a = {{9, 9}}, b = {{9, 9}};
        const int thin = paintedAround(drawSeries(a, shape, false, 1), 100, 100, 7);
        const int thick = paintedAround(drawSeries(b, shape, false, 6), 100, 100, 7);
        EXPECT_EQ(thin, thick) << shape;
        EXPECT_GT(thin, 20) << shape;  // wider than one pixel
    }
}

TEST(Series, DotTakesThePenWidthTheCanvasHas) {
    const ChartFrame f = squareFrame();
    std::vector<CurvePoint> s1 = {{3, 9}}, s2 = {{9, 9}}, s3 = {{15, 9}};
    const Rendered r = charting_tests::render(200, 200, [&](Canvas& c) {
        c.setDrawWidth(5);  // what a frame with line width 5 leaves
        // The pen width carries over from call to call: the first dot gets the 5 set above, the
        // later ones a single pixel, and the line width of 3 shows in none of them.
        for (auto* s : {&s1, &s2, &s3}) charting::DrawSeries(c, f, *s, kRed, charting::msDot, false, 3);
    });
    EXPECT_GT(paintedAround(r, 40, 100, 4), 9);
    EXPECT_EQ(paintedAround(r, 100, 100, 4), 1);
    EXPECT_EQ(paintedAround(r, 160, 100, 4), 1);
}

TEST(Series, PositionsRoundHalvesToEven) {
    ChartFrame f;
    f.width = 100; f.height = 100;
    f.xMin = 0; f.xMax = 100; f.yMin = 0; f.yMax = 100;
    // One unit is one pixel here, and both values are exact halves in binary. The marker reaches 3
    // to each side, so 10.5 rounded up to 11 would leave px - 3 white, and 11.5 cut to 11 would
    // paint px - 4.
    for (const auto& [x, px] : {std::pair{10.5f, 10}, std::pair{11.5f, 12}}) {
        std::vector<CurvePoint> pts = {{x, 50}};
        const Rendered r = drawSeries(pts, charting::msSquare, true, 1, f);
        EXPECT_EQ(r.at(px - 3, 50), kRed) << x;
        EXPECT_EQ(r.at(px - 4, 50), kWhite) << x;
        EXPECT_EQ(r.at(px + 3, 50), kRed) << x;
    }
}
