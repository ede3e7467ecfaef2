#include "charting/Series.h"

#include "core/Numbers.h"
#include "charting/Canvas.h"
#include "charting/ChartFrame.h"

namespace charting {

namespace {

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

void DrawSeries(Canvas& c, const ChartFrame& f, std::span<analysis::CurvePoint> points,
                const QColor& colour, int markerShape, bool filled, int lineWidth) {
    c.setForeColor(colour);
    c.setFillColor(colour);
    c.setFillStyle(filled ? FillStyle::Solid : FillStyle::Transparent);
    c.setDrawStyle(DrawStyle::Solid);
    const double xs = (f.width - f.left - f.right) / (f.xMax - f.xMin);
    const double ys = (f.height - f.top - f.bottom) / (f.yMax - f.yMin);
    const float xMax = static_cast<float>(f.xMax), yMax = static_cast<float>(f.yMax);
    const auto inside = [&](QPoint p) {
        return f.left <= p.x() && p.x() <= f.plotRight() && f.top <= p.y() && p.y() <= f.plotBottom();
    };
    QPoint previous;
    for (std::size_t i = 0; i < points.size(); ++i) {
        analysis::CurvePoint& pt = points[i];
        if (xMax < pt.X) pt.X = xMax;
        if (yMax < pt.Y) pt.Y = yMax;
        const QPoint p(app::RoundHalfEvenToInt(f.left + (pt.X - f.xMin) * xs),
                       app::RoundHalfEvenToInt(f.plotBottom() - (pt.Y - f.yMin) * ys));
        if (i == 0) previous = p;
        if (inside(p) && inside(previous)) {
            drawMarker(c, p, markerShape, lineWidth);
            c.setDrawWidth(lineWidth);
            if (i > 0) c.line(p, previous);
        }
        previous = p;
        c.setDrawWidth(1);
    }
}

}  // namespace charting
