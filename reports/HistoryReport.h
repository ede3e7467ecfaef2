#pragma once

#include "analysis/CurvePoint.h"
#include "analysis/MeasureSummary.h"
#include "reports/ReviewPrintRequest.h"

#include <QString>

#include <vector>

namespace charting { struct TrendGraphLook; }

namespace reports {

class PictureBuffer;
class ReportFrame;
class ReportPage;

// The printed trend graph's axes.
struct HistoryAxes {
    int XMin = 0, XMax = 0, XStep = 0, YMin = 0, YMax = 0, YStep = 0;
    int XMaxDefault = 0, XStepDefault = 0, YMaxDefault = 0, YStepDefault = 0;
    int XMaxFitted = 0, XStepFitted = 0, YMaxFitted = 0, YStepFitted = 0;
    QString XTitle, YTitle;
};

// The plot's quantities: X ("TIME" or a result) and Y (a result).
struct HistoryPlot {
    QString X, Y;
};

// The axes of a plot from the quantity table; a time axis runs by date from 0
// to at least 360 days, or over the day from 6 to 20 h.
HistoryAxes SetupHistoryAxes(const HistoryPlot& plot, const HistoryView& view);

// Clears the buffer, draws the frame and one marker per measure; gives the
// plotted (X, Y) of each measure in order.
std::vector<analysis::CurvePoint> DrawMainGraph(PictureBuffer& buffer, const HistoryAxes& axes,
                                                const charting::TrendGraphLook& look, const HistoryPlot& plot,
                                                const HistoryView& view,
                                                const std::vector<analysis::MeasureSummary>& measures);

// The fitted ranges: the defaults when every point fits, else both axes (only
// Y on a time plot) grown by the larger overflow.
void RescaleHistoryAxes(HistoryAxes& axes, const std::vector<analysis::CurvePoint>& points, bool xIsTime);

// One legend marker outline with its top-left corner at (x, y) twips: 0 a
// square, 1 a circle, 5 a triangle; other codes draw nothing.
void DrawLegendMarker(ReportPage& page, int x, int y, const QColor& colour, int code, int width, int size);

// The history report: the trend graph on one page with its eye legend.
void PrintHistoryReport(ReportFrame& frame, const HistoryPlot& plot, const HistoryView& view,
                        const std::vector<analysis::MeasureSummary>& measures);

}  // namespace reports
