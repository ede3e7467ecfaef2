#pragma once

#include "analysis/CurvePoint.h"

#include <QColor>
#include <QString>

namespace charting {

class Canvas;

// Where an x-y graph lies on its picture: the margins around the plot area,
// the size drawn on (the picture's scale size rounded to whole units) and the
// axis ranges. The frame, the series and the point mapping all take one.
struct ChartFrame {
    int top = 0, left = 0, bottom = 0, right = 0;
    int width = 0, height = 0;
    double xMin = 0, yMin = 0, xMax = 1, yMax = 1;

    int plotRight() const { return width - right; }
    int plotBottom() const { return height - bottom; }
};

// How the frame looks: colours, pen, tick steps, labels and titles.
struct AxesStyle {
    QColor chartColour = QColor(239, 239, 239);  // margins, dotted grid
    QColor plotColour = Qt::white;                // plot area (darkened: the triangle)
    QColor lineColour = Qt::black;                // ticks, axes, labels, titles
    int lineWidth = 1;
    double xStep = 1, yStep = 1;                  // tick steps in data units, positive
    int xLabelInterval = 2, yLabelInterval = 2;   // every n-th tick after the origin is major
    QString yTitle, xTitle, chartTitle;
    bool showXLabels = false, showYLabels = false;
    bool shade = false;           // the darker triangle under the plot area's diagonal
    bool xTitleAtBottom = false;  // x title along the picture's bottom edge
};

// A graph's frame colours and pen as the graph settings give them (at first
// those of a new user).
struct FrameLook {
    QColor chartColour = Qt::white;               // margins and grid
    QColor plotColour = QColor(239, 239, 239);    // the plot area
    QColor lineColour = Qt::black;                // axes, ticks, labels
    int lineWidth = 1;                            // the frame's pen
};

// A frame in a graph's look with labels on both axes, its tick steps and titles.
AxesStyle LabelledAxes(const FrameLook& look, double xStep, double yStep, const QString& xTitle,
                       const QString& yTitle);

// The plain frame of a signal graph (0 to 30 ms by 2, 0 to 1000 by 100): white
// margins, black lines of width 1, no labels.
AxesStyle PlainSignalAxes(const QColor& plotColour = Qt::white);

// Paints the frame: margins and plot area, the optional triangle, dotted grid
// at every half step, ticks, labels, axis lines and titles. A step that is not
// positive, or too small to move along its range, draws no grid on that axis.
void DrawGraphAxes(Canvas& picture, const ChartFrame& frame, const AxesStyle& style);

// The bottom margin that holds the x title printed under the axis (in the
// picture's current scale): `bottom` when the title fits in it, else as deep
// as the title reaches. A title along the picture's bottom edge needs none.
int BottomMarginForXTitle(Canvas& picture, const AxesStyle& style, int bottom);

// Where a data point lies on the picture, unrounded and unclamped.
analysis::CurvePoint MapPointToPixel(const ChartFrame& frame, const analysis::CurvePoint& point);

// The tick label of a value: no decimals for a whole number, else one.
QString AxisLabel(double value);

}  // namespace charting
