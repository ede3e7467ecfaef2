#pragma once

#include "review/PlotScales.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace review {

// The review window's graph settings from "Preferences.ini", read once when the
// window loads. Colours are stored values (red in the low byte).
struct GraphPreferences {
    int GraphDefault = 0;                          // plot chosen when a patient is loaded
    std::int32_t GraphBackColor = 0xFFFFFF;        // chart area
    std::int32_t GraphLineColor = 0;               // axes, grid and texts
    std::int32_t GraphScaleBgColor = 0xEFEFEF;     // plot area
    int AxisLineWidth = 1;                         // frame lines, 1..5
    int LeftIconShape = 0, RightIconShape = 0;     // 0 triangle, 1 circle, 2 dot
    std::int32_t LeftIconColor = 255;              // red
    std::int32_t RightIconColor = 0xFF0000;        // blue
    std::int32_t CurveABackColor = 65280;          // pressure, green
    std::int32_t CurveBBackColor = 255;            // applanation, red
    std::int32_t CurveCBackColor = 0xFF0000;       // filtered applanation and time marks, blue
    int MarkerLineWidth = 2;                       // trend markers, 1..4
    bool ShowFilteredWaveform = false;
};

// Reads the preferences file; a missing key, a number out of bounds or a colour
// that is not a plain one gives the fallback.
GraphPreferences LoadGraphPreferences(const QString& preferencesPath);

// The plotter's marker for an eye's shape setting: 0 triangle, 1 circle, 2 dot.
int MarkerOfIconShape(int iconShape);

// The plot names of "Settings.ini" [PlotOptions], each at the place its key's
// number gives ("000" first). graphDefault outside the list becomes 0.
QStringList LoadPlotList(const QString& settingsPath, int& graphDefault);

// The quantities of a plot, from its own section.
PlotAxes ReadPlotAxes(const QString& settingsPath, const QString& plotName);

}  // namespace review
