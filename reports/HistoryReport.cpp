/*
 * Draws the history graph, one measured quantity over time or against another, and prints it on a
 * report page with a legend for the two eyes. PrintHistoryReport drives it: it sizes an off-screen
 * picture, obtains axes from SetupHistoryAxes, draws through DrawMainGraph and pastes the result
 * on the page. With automatic scaling the graph is drawn twice, because the points returned by the
 * first drawing are what RescaleHistoryAxes fits the axes to. HistoryAxes carries the default,
 * fitted and current ranges between these steps.
 */
#include "reports/HistoryReport.h"

#include "charting/Canvas.h"
#include "charting/ChartFrame.h"
#include "charting/Series.h"
#include "core/Numbers.h"
#include "reports/PageFrame.h"
#include "reports/ReportPage.h"

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

// One plottable quantity: the key matched against a plot's X or Y, the axis title, and the default
// range. The step differs by axis, so IOPG is marked every 4 along X but every 2 along Y.
struct Quantity {
    const char* name;
    const char* title;
    int min, max, xStep, yStep;
};
constexpr Quantity Quantities[] = {
    {"IOPG", "IOPg", 0, 60, 4, 2},  {"IOPCC", "IOPcc", 0, 60, 4, 2}, {"CH", "CH", 0, 18, 1, 1},
    {"CRF", "CRF", 0, 20, 1, 1},    {"CCT", "CCT", 445, 645, 20, 10},
};

// Null for TIME as well as for an unknown name; callers then leave the axis fields as they were.
const Quantity* quantity(const QString& name) {
    for (const Quantity& q : Quantities)
        if (name == QLatin1String(q.name)) return &q;
    return nullptr;
}

bool isTime(const QString& name) { return name == QLatin1String("TIME"); }

// The keys must match those in Quantities, so a new quantity needs an entry in both places. An
// unknown name gives 0, which is still plotted as a point.
double member(const analysis::MeasureSummary& m, const QString& name) {
    if (name == QLatin1String("IOPG")) return m.IOPg;
    if (name == QLatin1String("IOPCC")) return m.IOPcc;
    if (name == QLatin1String("CH")) return m.CH;
    if (name == QLatin1String("CRF")) return m.CRF;
    if (name == QLatin1String("CCT")) return m.CCTAvg;
    return 0;
}

double xValue(const analysis::MeasureSummary& m, const HistoryPlot& plot, const HistoryView& view) {
    if (!isTime(plot.X)) return member(m, plot.X);
    // Days count from 1: a measure taken on FirstDate lies at 1, not on the axis origin.
    if (view.timeMode == 0) return view.FirstDate.daysTo(m.MeasureDate.date()) + 1;
    // Hours as a decimal fraction, so 14:30 becomes 14.5; seconds are dropped.
    return m.MeasureDate.time().hour() + m.MeasureDate.time().minute() / 60.0;
}

// Rounds twice, first to one decimal and then to a whole number, which can differ from rounding
// once: 3.46 becomes 3.5 and then 4.
int fittedStep(double step) { return static_cast<int>(app::RoundHalfEven(app::RoundHalfEvenTo(step, 1))); }

// Twips on the page: the graph's top (3.8 cm); the eye legend's first line
// starts at 3.72 cm plus the graph's printed height, 46 twips above its foot.
constexpr int GraphTop = 2155;
constexpr int LeftEyeTextTop = 2109;

// The note in the graph's foot, 15 pixels up from its lower edge; but the eye
// legend's first line begins on the page a little above the graph's foot, at
// the note's left, so the note's line ends where that line begins.
void printOutOfScaleNote(PictureBuffer& buffer) {
    charting::Canvas canvas(&buffer.image());
    canvas.setFontName(QStringLiteral("Arial"));
    canvas.setFontSize(10);
    const QString note = QStringLiteral("* There are values out of scale.");
    // The picture is printed at half its size, hence the halved height. With a height of 9000
    // twips over 600 pixels, one pixel prints as 7.5 twips, and the legend starts about 6.1 pixels
    // above the foot, at 593.9. A note 16 pixels high then goes to 577 instead of 585.
    const double twipsPerPixel = buffer.Height() / 2.0 / buffer.ScaleHeight();
    const double legendTop = buffer.ScaleHeight() - (GraphTop - LeftEyeTextTop) / twipsPerPixel;
    canvas.print(20, std::min(buffer.ScaleHeight() - 15.0, std::floor(legendTop - canvas.textHeight(note))), note);
}

}  // namespace

HistoryAxes SetupHistoryAxes(const HistoryPlot& plot, const HistoryView& view) {
    HistoryAxes a;
    if (isTime(plot.X)) {
        if (view.timeMode == 0) {
            a.XMin = 0;
            // The extra day matches the counting in xValue: a last date 400 days after the first
            // is plotted at 401, and the axis ends there.
            a.XMax = std::max<int>(360, static_cast<int>(view.FirstDate.daysTo(view.LastDate)) + 1);
            a.XStep = 30;
            a.XTitle = QStringLiteral("Time (Days)");
        } else {
            a.XMin = 6;
            a.XMax = 20;
            a.XStep = 1;
            a.XTitle = QStringLiteral("Time (Hours)");
        }
    } else if (const Quantity* q = quantity(plot.X)) {
        a.XTitle = QString::fromLatin1(q->title);
        a.XMin = q->min;
        a.XMax = q->max;
        a.XStep = q->xStep;
    }
    // RescaleHistoryAxes multiplies these defaults, so they must be recorded after the range is
    // chosen.
    a.XMaxDefault = a.XMax;
    a.XStepDefault = a.XStep;
    if (const Quantity* q = quantity(plot.Y)) {
        a.YTitle = QString::fromLatin1(q->title);
        a.YMin = q->min;
        a.YMax = q->max;
        a.YStep = q->yStep;
        a.YMaxDefault = a.YMax;
        a.YStepDefault = a.YStep;
    }
    return a;
}

// Clears the picture first, so it can be called again with other axes. The returned points include
// those beyond the axes, which the rescaling depends on.
std::vector<analysis::CurvePoint> DrawMainGraph(PictureBuffer& buffer, const HistoryAxes& a,
                                                const charting::TrendGraphLook& look, const HistoryPlot& plot,
                                                const HistoryView& view,
                                                const std::vector<analysis::MeasureSummary>& measures) {
    buffer.clear();
    charting::Canvas canvas(&buffer.image());
    const int w = buffer.ScaleWidth(), h = buffer.ScaleHeight();
    const charting::ChartFrame chart{40, static_cast<int>(app::RoundHalfEven(w / 17.0)), static_cast<int>(app::RoundHalfEven(h / 6.0)),
                                     20, w, h, double(a.XMin), double(a.YMin), double(a.XMax), double(a.YMax)};
    charting::AxesStyle axes = charting::LabelledAxes(look.frame, a.XStep, a.YStep, a.XTitle, a.YTitle);
    axes.chartTitle = isTime(plot.X) ? a.YTitle + QStringLiteral(" HISTORY") : QStringLiteral("VELTRANO");
    charting::DrawGraphAxes(canvas, chart, axes);
    std::vector<analysis::CurvePoint> points;
    for (const analysis::MeasureSummary& m : measures) {
        const analysis::CurvePoint p{app::ToSingle(xValue(m, plot, view)), app::ToSingle(member(m, plot.Y))};
        points.push_back(p);
        const bool right = m.Eye == QLatin1String("R");
        // Each measure is its own series of one point, since colour, shape and highlighting can
        // change from one to the next. Any eye other than "R" takes the left eye's look.
        analysis::CurvePoint one[] = {p};
        const charting::MarkerLook& eye = right ? look.rightEye : look.leftEye;
        charting::DrawSeries(canvas, chart, one, eye.colour, eye.shape, m.Highlighted, 1);
    }
    return points;
}

void RescaleHistoryAxes(HistoryAxes& a, const std::vector<analysis::CurvePoint>& points, bool xIsTime) {
    double maxX = 0, maxY = 0;
    for (const analysis::CurvePoint& p : points) {
        if (p.X > maxX) maxX = p.X;
        if (p.Y > maxY) maxY = p.Y;
    }
    // Filled in before the early return, so the caller can copy the fitted values even when
    // everything already fits.
    a.XMaxFitted = a.XMaxDefault;
    a.XStepFitted = a.XStepDefault;
    a.YMaxFitted = a.YMaxDefault;
    a.YStepFitted = a.YStepDefault;
    if (maxX <= a.XMaxDefault && maxY <= a.YMaxDefault) return;
    const double rx = a.XMaxDefault != 0 ? maxX / a.XMaxDefault : 0;
    const double ry = a.YMaxDefault != 0 ? maxY / a.YMaxDefault : 0;
    // The larger overshoot scales both axes. With X and Y both ending at 60 and a highest Y of 75,
    // the factor is 1.25: both end at 76, the Y step goes from 2 to 2.5 and rounds to 2, and the X
    // step goes from 4 to 5. A time axis keeps its range.
    const double f = ry >= rx ? ry : rx;
    a.YMaxFitted = static_cast<int>(std::trunc(a.YMaxDefault * f)) + 1;
    a.YStepFitted = fittedStep(a.YStepDefault * f);
    if (!xIsTime) {
        a.XMaxFitted = static_cast<int>(std::trunc(a.XMaxDefault * f)) + 1;
        a.XStepFitted = fittedStep(a.XStepDefault * f);
    }
}

void DrawLegendMarker(ReportPage& page, int x, int y, const QColor& colour, int code, int width, int size) {
    const int kept = page.drawWidth();
    page.setDrawWidth(width);
    // The square is inset by the pen width to keep its outline within the given size; a code other
    // than these three draws nothing.
    if (code == charting::msSquare) page.box(x + width, y + width, x + size - width, y + size - width, colour, false);
    else if (code == charting::msCircle) page.circle(x + size / 2.0, y + size / 2.0, size / 2.0, colour);
    else if (code == charting::msTriangle) page.triangle(x, y, x + size, y + size, colour);
    page.setDrawWidth(kept);
}

void PrintHistoryReport(ReportFrame& frame, const HistoryPlot& plot, const HistoryView& view,
                        const std::vector<analysis::MeasureSummary>& measures) {
    ReportPage& page = frame.page;
    PictureBuffer& buffer = frame.picBuffer;
    int width = 0, height = 0;
    if (page.isPortrait()) {
        // Twice the printed size, in a 3:2 shape. Portrait starts from the page width less 567 on
        // either side, landscape from the height.
        width = static_cast<int>(2 * (page.ScaleWidth() - 1134));
        height = static_cast<int>(app::RoundHalfEven(width / 1.5));
    } else {
        height = static_cast<int>(2 * app::RoundHalfEven(page.ScaleHeight() - 3288.6));
        width = static_cast<int>(app::RoundHalfEven(1.5 * height));
    }
    buffer.setBackColor(Qt::white);
    buffer.resize(width, height);
    const charting::TrendGraphLook& look = frame.setup.trend;
    HistoryAxes axes = SetupHistoryAxes(plot, view);
    std::vector<analysis::CurvePoint> points = DrawMainGraph(buffer, axes, look, plot, view, measures);
    // When the out-of-scale note is asked for, the default axes stay, even with AutoScale set.
    if (view.AutoScale && !view.outOfScaleShown) {
        RescaleHistoryAxes(axes, points, isTime(plot.X));
        axes.XMax = axes.XMaxFitted;
        axes.YMax = axes.YMaxFitted;
        axes.XStep = axes.XStepFitted;
        axes.YStep = axes.YStepFitted;
        points = DrawMainGraph(buffer, axes, look, plot, view, measures);
    }
    if (view.outOfScaleShown) printOutOfScaleNote(buffer);
    buffer.pasteOn(page, 567, GraphTop);
    // Height of the graph as printed; the legend lines are placed from it, so they follow the
    // graph's foot on either page orientation.
    const int H = buffer.Height() / 2;
    page.setFontSize(6);
    page.setFontBold(true);
    DrawLegendMarker(page, 567, GraphTop + H, look.leftEye.colour, look.leftEye.shape, 4, 57);
    DrawLegendMarker(page, 567, 2381 + H, look.rightEye.colour, look.rightEye.shape, 4, 57);
    page.setForeColor(look.leftEye.colour);
    page.printAt(680, LeftEyeTextTop + H, QStringLiteral("LEFT EYE"));
    page.setForeColor(look.rightEye.colour);
    page.printAt(680, 2336 + H, QStringLiteral("RIGHT EYE"));
}

}  // namespace reports
