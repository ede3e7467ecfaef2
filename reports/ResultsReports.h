#pragma once

#include "analysis/MeasureSummary.h"

#include <QColor>

#include <cstdint>
#include <vector>

namespace reports {

class ReportFrame;

// The overlay results report: the applanation curves of up to four measures
// in one chart, each in the colour and legend place of its position in
// colorList, with a legend block of its date, eye and results under the chart.
// Five measures or more draw the empty chart.
void PrintOverlayReport(ReportFrame& frame, const std::vector<analysis::MeasureSummary>& measures,
                        const std::vector<std::int32_t>& colorList);

// The sequential results report: a small applanation chart per measure with
// its results, left eye first, each eye under its heading on pages of its own.
void PrintSequentialReport(ReportFrame& frame, const std::vector<analysis::MeasureSummary>& measures);

// The sequential pages' grid: whole centimetres of printable width divided
// by 6, and the row height in centimetres for that many columns.
int SequentialColumns(double scaleWidth);
double SequentialRowHeight(double scaleHeight, int columns);

// One sequential cell with its top-left corner at (x, rowTop): the small
// applanation chart (6 x 4 cm) in curveColour, the caption "#n - date time"
// over it and the results 4.2 and 4.6 cm below the top.
void PrintSequentialCell(ReportFrame& frame, double x, double rowTop, const analysis::MeasureSummary& m,
                         const QColor& curveColour);

// The four overlay colours in order: red, green, blue, violet.
extern const std::int32_t OverlayColors[4];

}  // namespace reports
