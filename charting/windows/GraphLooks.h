#pragma once

#include <QColor>

#include <array>

namespace charting {

// What the graphs take from "Preferences.ini" [Graphics Properties], read by
// the same rules and defaults as the property dialogs, so a graph is always
// drawn with what its dialog shows.

// A marker of the series plotter (Series.h: 0 square ... 5 triangle).
struct MarkerLook {
    int shape = 0;
    bool filled = false;
    QColor colour;
};

// The review window's trend graph and the printed reports: set with the
// drawing properties dialog.
struct TrendGraphLook {
    QColor chartColour;  // GraphBackColor: margins and grid
    QColor plotColour;   // GraphScaleBgColor
    QColor lineColour;   // GraphLineColor: axes, ticks, labels
    int lineWidth = 1;   // GraphLineWidth: the frame's pen and the series' lines
    MarkerLook leftEye;  // "Triangle" is the plotter's triangle, "Circle" its circle
    MarkerLook rightEye;
};

// One curve of the signal graph: pressure, unfiltered or filtered applanation.
struct CurveLook {
    QColor colour;
    int width = 2;
    MarkerLook marker;  // the colour is the curve's
};

// The signal window's graph: set with the points properties dialog.
struct SignalGraphLook {
    QColor chartColour;  // GraphCurveBackColor
    QColor plotColour;   // GraphCurveScaleBgColor
    QColor lineColour;   // GraphCurveLineColor
    int lineWidth = 1;   // GraphCurveLineWidth
    std::array<CurveLook, 3> curves;  // A pressure, B unfiltered, C filtered
};

TrendGraphLook ReadTrendGraphLook();
SignalGraphLook ReadSignalGraphLook();

}  // namespace charting
