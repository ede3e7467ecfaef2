#pragma once

#include "charting/GraphLooks.h"
#include "review/PlotScales.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace app { struct AppContext; }

namespace review {

// The review window's graph settings from "Preferences.ini", read once when the
// window loads and again after the drawing properties dialog.
struct GraphPreferences {
    int GraphDefault = 0;                // plot chosen when a patient is loaded
    charting::TrendGraphLook trend;      // the trend graph, the eyes' colours and the analysis charts
    charting::SignalGraphLook waveform;  // the waveform pictures' curve colours, the filtered curve
};

GraphPreferences LoadGraphPreferences(const app::AppContext& ctx);

// The plot names of "Settings.ini" [PlotOptions], each at the place its key's
// number gives ("000" first). graphDefault outside the list becomes 0.
QStringList LoadPlotList(const QString& settingsPath, int& graphDefault);

// The quantities of a plot, from its own section.
PlotAxes ReadPlotAxes(const QString& settingsPath, const QString& plotName);

}  // namespace review
