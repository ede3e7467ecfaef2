#pragma once

#include "charting/ChartFrame.h"

#include <QColor>

#include <array>

namespace app { struct AppContext; }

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
// drawing properties dialog (GraphBackColor, GraphScaleBgColor, GraphLineColor,
// GraphLineWidth and the eyes' markers).
struct TrendGraphLook {
    FrameLook frame;
    MarkerLook leftEye;  // "Triangle" is the plotter's triangle, "Circle" its circle
    MarkerLook rightEye;
};

// One curve of the signal graph: pressure, unfiltered or filtered applanation.
struct CurveLook {
    QColor colour;
    int width = 2;
    MarkerLook marker;  // the colour is the curve's
};

// The signal window's graph: set with the points properties dialog
// (GraphCurveBackColor, GraphCurveScaleBgColor, GraphCurveLineColor,
// GraphCurveLineWidth and the three curves).
struct SignalGraphLook {
    FrameLook frame;
    std::array<CurveLook, 3> curves;  // A pressure, B unfiltered, C filtered
};

TrendGraphLook ReadTrendGraphLook(const app::AppContext& ctx);
SignalGraphLook ReadSignalGraphLook(const app::AppContext& ctx);

}  // namespace charting
