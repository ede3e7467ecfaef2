#pragma once

#include "reports/StoredMeasures.h"

#include <vector>

namespace reports {

class ReportFrame;
class ReportPage;

// The waveform results report: the measures in a grid of waveform pictures
// with their results, grouped by session and eye under the session's date and
// the eye's heading, each group closed by its session averages (intelligent
// or straight). Measures are given in the report's order.
void PrintWaveformReport(ReportFrame& frame, const std::vector<StoredMeasure>& measures,
                         const std::vector<std::optional<ResultValues>>& averages, bool intelligent);

// The measures of the waveform report in its order, and the session averages
// of each group on the measure that opens it.
struct WaveformReportMeasures {
    std::vector<StoredMeasure> measures;
    std::vector<std::optional<ResultValues>> averages;
};

// Reads the checked measures and their session averages before the print run:
// a read that fails gives nothing to print, with its error.
db::ReadResult<WaveformReportMeasures> LoadWaveformReport(db::Database& db, const std::vector<std::int32_t>& ids,
                                                          bool intelligent);

// Whole centimetres of printable width divided by 9: pictures per row.
int WaveformColumns(double scaleWidth);

// What one cell of the waveform grid shows, from a stored measure or from a
// reading of the running session.
struct WaveformCell {
    std::int32_t MeasureNumber = 0;
    QDateTime MeasureDate;
    QByteArray Applanation, Pressure;  // SampleList texts
    float TimeIn = 0, TimeOut = 0;
    ResultValues values;  // WS also sets the picture's gauge
};

// One cell of the grid whose column starts at x and whose row starts at
// rowTop: the title "Waveform #n (time)", the waveform picture under it and
// the results 4.7 and 5.1 cm below the row's top.
void PrintWaveformCell(ReportFrame& frame, double x, double rowTop, const WaveformCell& cell);

// "Measurement Date: " and the session's date (two-digit year) in Arial 10
// bold, ending 1 cm from the right edge on the print position's line, with a
// rule under it across the page.
void PrintSessionHeading(ReportPage& page, const QDateTime& session);

// "RIGHT EYE" ("R") in the right eye's colour or "LEFT EYE" in the left's,
// Arial 10 bold, at (1 cm, y).
void PrintEyeHeading(ReportFrame& frame, double y, const QString& eye);

// How far an eye group's heading stands above the top of the group's row.
inline constexpr int EyeHeadingAboveRow = 340;

// The eye heading over the row at rowTop, EyeHeadingAboveRow above it; but
// never above the foot of the page header, which it would reach into over a
// row at a page's top.
void PrintEyeHeadingOverRow(ReportFrame& frame, double rowTop, const QString& eye);

}  // namespace reports
