#pragma once

#include "analysis/CurvePoint.h"

#include <QColor>

#include <span>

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

}  // namespace charting
