#pragma once

#include "charting/ChartDrawing.h"
#include "charting/ChartFrame.h"
#include "charting/Series.h"

#include <QColor>

#include <array>

namespace app { struct AppContext; }

namespace charting {

// What the graphs take from "Preferences.ini" [Graphics Properties], read by
// the same rules and defaults as the property dialogs, so a graph is always
// drawn with what its dialog shows. Every window and report that draws one of
// these graphs reads its look here, so one settings file gives one look.

// A default look is a new user's.

// A marker of the series plotter (Series.h: 0 square ... 5 triangle).
struct MarkerLook {
    int shape = 0;
    bool filled = false;
    QColor colour;
};

// The review window's trend graph, the printed history and the diagnostic
// charts beside them: set with the drawing properties dialog (GraphBackColor,
// GraphScaleBgColor, GraphLineColor, GraphLineWidth and the eyes' markers).
struct TrendGraphLook {
    FrameLook frame;
    // A stored shape of 0 ("Triangle") is the plotter's triangle, 1 ("Circle")
    // its circle, 2 (which older files hold, though the dialog lists only the
    // first two) its dot; anything else the triangle.
    MarkerLook leftEye{msTriangle, false, Qt::red};
    MarkerLook rightEye{msTriangle, false, Qt::blue};
    // The review window's trend markers: GraphLineWidth read a second time,
    // 1 to 4, else 2 (a missing key too).
    int markerWidth = 2;
};

// One curve of the signal graph: pressure, unfiltered or filtered applanation.
struct CurveLook {
    QColor colour;
    int width = 2;
    MarkerLook marker;  // the colour is the curve's
};

// The signal window's graph: set with the points properties dialog
// (GraphCurveBackColor, GraphCurveScaleBgColor, GraphCurveLineColor,
// GraphCurveLineWidth and the three curves). The curve colours are also those
// of the review window's and the reports' waveform pictures.
struct SignalGraphLook {
    FrameLook frame;
    // A pressure, B unfiltered, C filtered applanation (and the peak marks).
    std::array<CurveLook, 3> curves{{{Qt::green, 2, {msDot, false, Qt::green}},
                                     {Qt::red, 2, {msDot, false, Qt::red}},
                                     {Qt::blue, 2, {msDot, false, Qt::blue}}}};
    bool showFiltered = false;  // [Main] ShowFilteredWaveform: draw curve C
};

TrendGraphLook ReadTrendGraphLook(const app::AppContext& ctx);
SignalGraphLook ReadSignalGraphLook(const app::AppContext& ctx);

// The deviation and probability charts in a graph's frame look: the grid in
// the chart colour, the plot area in the plot colour, axes, labels and
// captions in the line colour and pen.
DiagnosticChartLook DiagnosticLook(const FrameLook& frame);

}  // namespace charting
