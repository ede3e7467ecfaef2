/*
 * Turns data points into pixels on a frame and draws them as markers, either as a joined series or
 * one at a time. Both ways go through FramePixels for position and clipping, setLook for colours
 * and drawMarker for the shape, so a change to any of these shows in both. MarkerSeries also keeps
 * a growing list of ready-made marker pictures, looked up by everything that affects their pixels,
 * including the pen width the canvas has at that moment.
 */
#include "charting/Series.h"

#include "core/Numbers.h"
#include "charting/Canvas.h"
#include "charting/ChartFrame.h"

namespace charting {

namespace {

// The crosses are drawn with a pen of 2 and put lineWidth back afterwards. The dot sets no width
// at all and so depends on what the canvas had before, which is why stampOf makes that width part
// of its key.
void drawMarker(Canvas& c, QPoint p, int shape, int lineWidth) {
    const double x = p.x(), y = p.y();
    switch (shape) {
    case msSquare:
        c.setDrawWidth(lineWidth);
        c.box({x - 3, y - 3}, {x + 3, y + 3});
        break;
    case msCircle:
        c.setDrawWidth(lineWidth);
        c.circle({x, y}, 4);
        break;
    case msDot:
        c.point({x, y});
        break;
    case msDiagonalCross:
        c.setDrawWidth(2);
        c.line({x - 3, y - 3}, {x + 3, y + 4});
        c.line({x + 3, y - 3}, {x - 3, y + 4});
        c.setDrawWidth(lineWidth);
        break;
    case msUprightCross:
        c.setDrawWidth(2);
        c.line({x, y - 4}, {x, y + 3});
        c.line({x + 3, y}, {x - 4, y - 1});
        c.setDrawWidth(lineWidth);
        break;
    case msTriangle: {
        c.setDrawWidth(lineWidth);
        c.line({x - 4, y + 4}, {x, y - 4});
        c.line({x, y - 4}, {x + 4, y + 4});
        c.line({x - 4, y + 4}, {x + 4, y + 4});
        break;
    }
    default:
        break;
    }
}

}  // namespace

namespace {

void setLook(Canvas& c, const QColor& colour, bool filled) {
    c.setForeColor(colour);
    c.setFillColor(colour);
    c.setFillStyle(filled ? FillStyle::Solid : FillStyle::Transparent);
    c.setDrawStyle(DrawStyle::Solid);
}

// Where a series' points land on a frame, values above the axis maxima pulled
// onto the plot area's edge.
class FramePixels {
public:
    // Keeps a reference to the frame, which must outlive this object. The axis ranges are
    // divisors, so xMax must differ from xMin and yMax from yMin.
    explicit FramePixels(const ChartFrame& f)
        : f_(f), xs_((f.width - f.left - f.right) / (f.xMax - f.xMin)),
          ys_((f.height - f.top - f.bottom) / (f.yMax - f.yMin)), xMax_(static_cast<float>(f.xMax)),
          yMax_(static_cast<float>(f.yMax)) {}
    // Only the maxima are enforced, and in the caller's point; a value below a minimum keeps its
    // place and is rejected by inside(). With left 50, a plot 300 wide and an x axis of 0 to 30, X
    // = 35 becomes 30 and lands on pixel 350.
    QPoint pixel(analysis::CurvePoint& pt) const {
        if (xMax_ < pt.X) pt.X = xMax_;
        if (yMax_ < pt.Y) pt.Y = yMax_;
        return {app::RoundHalfEvenToInt(f_.left + (pt.X - f_.xMin) * xs_),
                app::RoundHalfEvenToInt(f_.plotBottom() - (pt.Y - f_.yMin) * ys_)};
    }
    bool inside(QPoint p) const {
        return f_.left <= p.x() && p.x() <= f_.plotRight() && f_.top <= p.y() && p.y() <= f_.plotBottom();
    }

private:
    const ChartFrame& f_;
    double xs_, ys_;
    float xMax_, yMax_;
};

}  // namespace

void DrawSeries(Canvas& c, const ChartFrame& f, std::span<analysis::CurvePoint> points,
                const QColor& colour, int markerShape, bool filled, int lineWidth) {
    setLook(c, colour, filled);
    const FramePixels frame(f);
    QPoint previous;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPoint p = frame.pixel(points[i]);
        // The first point counts as its own predecessor, so it needs only to be inside itself.
        if (i == 0) previous = p;
        // If the second of four points is outside, the second and third get no marker, yet the
        // fourth still has a line back to the third.
        if (frame.inside(p) && frame.inside(previous)) {
            drawMarker(c, p, markerShape, lineWidth);
            c.setDrawWidth(lineWidth);
            if (i > 0) c.line(p, previous);
        }
        previous = p;
        c.setDrawWidth(1);
    }
}

// Canvas and frame are held by reference and must outlive the series. Whether to use stamps is
// settled here, once.
MarkerSeries::MarkerSeries(Canvas& picture, const ChartFrame& frame)
    : c_(picture), f_(frame), stamps_(picture.drawsWholePixels()) {}

// The point comes by value, so pulling it onto the edge does not reach the caller's data.
void MarkerSeries::draw(analysis::CurvePoint point, const QColor& colour, int markerShape, bool filled,
                        int lineWidth) {
    const FramePixels frame(f_);
    const QPoint p = frame.pixel(point);
    if (frame.inside(p)) {
        const Stamp* stamp = stamps_ ? &stampOf(colour, markerShape, filled, lineWidth) : nullptr;
        setLook(c_, colour, filled);
        // A stamp with pixels is copied into place. Without pixels, a zero offset means draw the
        // marker here and any other offset means there is nothing to draw.
        if (stamp && !stamp->pixels.isNull()) c_.setDown(stamp->pixels, p + stamp->offset);
        else if (!stamp || stamp->offset.isNull()) drawMarker(c_, p, markerShape, lineWidth);
    }
    // Runs for points outside the plot too, leaving the canvas as a one-point DrawSeries would:
    // this look and a pen of 1, which the next dot will use.
    setLook(c_, colour, filled);
    c_.setDrawWidth(1);
}

// The marker drawn around the middle of a clear picture, cut to the pixels it
// painted. A look whose pixels are not all opaque, or reach the picture's
// edge, is drawn in place (null pixels); one that paints nothing is left out
// (null pixels, an offset).
const MarkerSeries::Stamp& MarkerSeries::stampOf(const QColor& colour, int shape, bool filled, int lineWidth) {
    const int penWidth = c_.drawWidth();
    for (const Stamp& s : looks_)
        if (s.colour == colour.rgba() && s.shape == shape && s.filled == filled && s.width == lineWidth &&
            s.penWidth == penWidth)
            return s;
    constexpr int kSide = 48, kMiddle = kSide / 2;
    QImage picture(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        Canvas drawn(&picture);
        setLook(drawn, colour, filled);
        drawn.setDrawWidth(penWidth);
        drawMarker(drawn, QPoint(kMiddle, kMiddle), shape, lineWidth);
    }
    QRect painted;
    // Partly transparent pixels would have to blend with what lies beneath, and paint at the edge
    // may have been cut off; either rules out copying.
    bool exact = true;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int alpha = qAlpha(picture.pixel(x, y));
            if (alpha == 0) continue;
            exact = exact && alpha == 255 && x > 0 && y > 0 && x < kSide - 1 && y < kSide - 1;
            painted |= QRect(x, y, 1, 1);
        }
    Stamp s{colour.rgba(), shape, lineWidth, penWidth, filled, {}, {}};
    if (painted.isEmpty()) s.offset = QPoint(1, 1);
    else if (exact) {
        s.pixels = picture.copy(painted);
        // A marker whose painted area begins at (20, 20) gets the offset (-4, -4), so for a point
        // at (100, 60) its corner goes to (96, 56).
        s.offset = painted.topLeft() - QPoint(kMiddle, kMiddle);
    }
    looks_.push_back(std::move(s));
    // The reference holds only until the next new look, since push_back may move the list's
    // elements.
    return looks_.back();
}

}  // namespace charting
