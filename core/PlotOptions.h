#pragma once

#include <QList>
#include <QString>

namespace app {

struct AppContext;

// One plot of the trend graph. "Settings.ini" [PlotOptions] holds the plots in
// order as keys "000", "001", ... whose values are the plot names; each plot has
// a section of its own name with "ReadOnly", "X" and "Y". The quantities are
// "TIME", "IOPG", "IOPCC", "CH", "CRF" and "CCT".
struct PlotOption {
    QString name;
    QString x;
    QString y;
    bool readOnly = false;
};

// Writes one plot (its [PlotOptions] key, then ReadOnly, X and Y in its own
// section). A name that is one of the program's own sections ("Main",
// "Device", ...) or empty is refused, so a plot can never take over or later
// delete that section; returns whether the plot was written.
bool WritePlotOption(const AppContext& ctx, int index, const QString& name, const QString& y, const QString& x,
                     bool readOnly);

// Removes every plot option and writes the default plots (IOPg, IOPcc, CH, CRF
// against TIME, read-only; CCT as well while the pachymeter is in use). Runs at
// every start.
void ResetPlotOptions(const AppContext& ctx);

// The plots in file order, for the windows and reports that offer them.
QList<PlotOption> ReadPlotOptions(const AppContext& ctx);

}  // namespace app
