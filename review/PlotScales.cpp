/*
 * Sets up the ranges, steps and titles of a graph's two axes and turns measures into coordinates
 * on them. A reset in SetPlotScales also stores the defaults that CheckOutOfScale later compares
 * the points with, so it has to come first for a new pair of axes. CheckOutOfScale returns a
 * larger scale and leaves PlotScales unchanged.
 */
#include "review/PlotScales.h"

#include "core/Numbers.h"

#include <algorithm>
#include <cmath>

namespace review {

namespace {

struct Range {
    int min, max, xStep, yStep;
    const char* title;
};

std::optional<Range> rangeOf(const QString& q) {
    if (q == QLatin1String("CH")) return Range{0, 18, 1, 1, "CH"};
    if (q == QLatin1String("CRF")) return Range{0, 20, 1, 1, "CRF"};
    if (q == QLatin1String("IOPCC")) return Range{0, 60, 4, 2, "IOPcc"};
    if (q == QLatin1String("IOPG")) return Range{0, 60, 4, 2, "IOPg"};
    if (q == QLatin1String("CCT")) return Range{445, 645, 20, 10, "CCT"};
    return std::nullopt;
}

// The step of a fitted axis: the scaled step written with one decimal, then
// taken to a whole number with halves to the even one.
int fittedStep(double ratio, int step) {
    // Rounding twice can differ from rounding once: ratio 1.73 with step 2 gives 3.46, then 3.5,
    // then 4, where a single rounding gives 3.
    const double oneDecimal = app::RoundHalfEvenTo(ratio * step, 1);
    return static_cast<int>(app::RoundHalfEven(oneDecimal));
}

}  // namespace

void SetPlotScales(PlotScales& s, const PlotAxes& axes, bool diurnal, const QDate& firstDate,
                   const QDate& lastDate, bool reset) {
    if (axes.xIsTime()) {
        s.XTitle = diurnal ? QStringLiteral("Time (Hours)") : QStringLiteral("Time (Days)");
        if (reset) {
            s.XMin = 0;
            if (diurnal) {
                s.XMax = 24;
                s.XStep = 1;
            } else {
                const qint64 days = firstDate.isValid() && lastDate.isValid() ? firstDate.daysTo(lastDate) : 0;
                // The first date is day 1, so dates 400 days apart need 401 days, which takes step
                // 60. An invalid date counts as no span and gives 360.
                s.XMax = static_cast<int>(std::max<qint64>(360, days + 1));
                s.XStep = s.XMax <= 366 ? 30 : s.XMax <= 732 ? 60 : 90;
            }
        }
    } else if (const auto r = rangeOf(axes.x)) {
        s.XTitle = QString::fromLatin1(r->title);
        if (reset) {
            s.XMin = r->min;
            s.XMax = r->max;
            s.XStep = r->xStep;
        }
    }
    if (const auto r = rangeOf(axes.y)) {
        s.YTitle = QString::fromLatin1(r->title);
        if (reset) {
            s.YMin = r->min;
            s.YMax = r->max;
            s.YStep = r->yStep;
        }
    }
    // Copied last, so an axis with an unknown quantity takes its current range as its default.
    if (reset) {
        s.XMaxDefault = s.XMax;
        s.XStepDefault = s.XStep;
        s.YMaxDefault = s.YMax;
        s.YStepDefault = s.YStep;
    }
}

std::optional<FittedScale> CheckOutOfScale(std::span<const analysis::CurvePoint> points,
                                           const PlotScales& s, bool xIsTime) {
    if (points.empty()) return std::nullopt;
    // Starting from 0 means negative coordinates never count as out of scale.
    float maxX = 0, maxY = 0;
    for (const auto& p : points) {
        if (p.X > maxX) maxX = p.X;
        if (p.Y > maxY) maxY = p.Y;
    }
    if (maxX <= s.XMaxDefault && maxY <= s.YMaxDefault) return std::nullopt;
    // Guards the divisions below against a zero or negative default.
    if (s.XMaxDefault <= 0 || s.YMaxDefault <= 0) return std::nullopt;
    const double rx = maxX / static_cast<double>(s.XMaxDefault);
    const double ry = maxY / static_cast<double>(s.YMaxDefault);
    const double r = ry >= rx ? ry : rx;
    FittedScale f;
    // Floor plus one keeps the maximum above the largest point: 25 on a default of 20 gives ratio
    // 1.25 and maximum 26.
    f.YMax = static_cast<int>(std::floor(r * s.YMaxDefault)) + 1;
    f.YStep = fittedStep(r, s.YStepDefault);
    if (xIsTime) {
        f.XMax = s.XMaxDefault;
        f.XStep = s.XStepDefault;
    } else {
        f.XMax = static_cast<int>(std::floor(r * s.XMaxDefault)) + 1;
        f.XStep = fittedStep(r, s.XStepDefault);
    }
    return f;
}

float QuantityValue(const QuantityValues& v, const QString& q) {
    if (q == QLatin1String("IOPCC")) return v.IOPcc;
    if (q == QLatin1String("IOPG")) return v.IOPg;
    if (q == QLatin1String("CRF")) return v.CRF;
    if (q == QLatin1String("CH")) return v.CH;
    if (q == QLatin1String("CCT")) return v.CCTAvg;
    return 0;
}

float TimeAxisValue(const QDateTime& when, const QDate& firstDate, bool diurnal) {
    if (diurnal) return static_cast<float>(when.time().hour() + when.time().minute() / 60.0);
    // Without a valid first date each measure falls on day 1.
    const QDate from = firstDate.isValid() ? firstDate : when.date();
    return static_cast<float>(from.daysTo(when.date()) + 1);
}

}  // namespace review
