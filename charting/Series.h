#pragma once

#include "analysis/CurvePoint.h"

#include <QColor>

#include <QImage>
#include <QPoint>

#include <span>
#include <vector>

namespace charting {

class Canvas;
struct ChartFrame;

// Marker drawn at each point of a series.
enum MarkerShape { msSquare = 0, msCircle = 1, msDot = 2, msDiagonalCross = 3, msUprightCross = 4,
                   msTriangle = 5 };  // any other value: no marker

// Draws one series on a frame: a marker at each point and a line back to the
// point before it, in one colour. Values above the axis maxima are pulled onto
// the plot area's edge, and written back into points. A point outside the plot
// area is left out with its lines and with the next point's marker. The dot
// marker takes the pen width the canvas has: the frame's line width for the
// first point, 1 after that.
void DrawSeries(Canvas& picture, const ChartFrame& frame, std::span<analysis::CurvePoint> points,
                const QColor& colour, int markerShape, bool filled, int lineWidth);

// Draws markers one point at a time, each as DrawSeries draws a series of
// that one point. On a canvas of whole pixels each look (shape, colour, fill,
// widths) is drawn once and its pixels set down at every point, in the order
// drawn: a trend graph marks thousands of measures.
class MarkerSeries {
public:
    MarkerSeries(Canvas& picture, const ChartFrame& frame);
    void draw(analysis::CurvePoint point, const QColor& colour, int markerShape, bool filled, int lineWidth);

private:
    struct Stamp {
        QRgb colour;
        int shape, width, penWidth;
        bool filled;
        QImage pixels;  // null: the look is drawn in place
        QPoint offset;  // of the pixels' corner from the marker's point
    };
    const Stamp& stampOf(const QColor& colour, int shape, bool filled, int lineWidth);

    Canvas& c_;
    const ChartFrame& f_;
    bool stamps_;
    std::vector<Stamp> looks_;
};

}  // namespace charting
