#pragma once

#include "analysis/CurvePoint.h"

#include <QDate>
#include <QString>

#include <optional>
#include <span>

namespace review {

// The axes of the trend graph: the ranges it is drawn with, the defaults of
// the last reset (for the out-of-scale check and the fitted scale) and titles.
struct PlotScales {
    int XMin = 0, XMax = 360, XStep = 30;
    int YMin = 0, YMax = 60, YStep = 2;
    int XMaxDefault = 360, XStepDefault = 30, YMaxDefault = 60, YStepDefault = 2;
    QString XTitle, YTitle;
};

// The plot's quantities: "TIME", "IOPG", "IOPCC", "CH", "CRF", "CCT".
struct PlotAxes {
    QString x;
    QString y;
    bool xIsTime() const { return x == QLatin1String("TIME"); }
};

// Titles from the plot; with reset also the ranges and the defaults. "TIME"
// counts days from firstDate (day 1) to lastDate, at least 360, or the 24
// hours of the day when diurnal. An unknown quantity leaves its axis alone.
void SetPlotScales(PlotScales& scales, const PlotAxes& axes, bool diurnal, const QDate& firstDate,
                   const QDate& lastDate, bool reset);

// The fitted scale that shows every plotted point: both maxima grow by the
// larger overshoot of the two axes; a time axis keeps its default range.
struct FittedScale {
    int XMax = 0, XStep = 0, YMax = 0, YStep = 0;
};
// Nothing when no point lies beyond the default maxima (or there is none).
std::optional<FittedScale> CheckOutOfScale(std::span<const analysis::CurvePoint> points,
                                           const PlotScales& scales, bool xIsTime);

// A measure's value of a quantity name, from its results; 0 for a name that is
// none of the quantities.
struct QuantityValues {
    float IOPg = 0, IOPcc = 0, CH = 0, CRF = 0, CCTAvg = 0;
};
float QuantityValue(const QuantityValues& v, const QString& quantity);

// The X of a measure on a time axis: days from firstDate (which is day 1), or
// the hour of the day with its minutes as a fraction.
float TimeAxisValue(const QDateTime& when, const QDate& firstDate, bool diurnal);

}  // namespace review
