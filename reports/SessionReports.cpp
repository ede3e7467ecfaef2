#include "reports/SessionReports.h"

#include "analysis/MeasureSummary.h"
#include "core/Numbers.h"
#include "reports/PageFrame.h"
#include "reports/ReportPage.h"
#include "reports/ResultsReports.h"
#include "reports/WaveformReport.h"

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

constexpr int X0 = 567;
constexpr int ColumnWidth = 5103;
constexpr int RowHeight = 3856;

bool isLeft(const session::Reading& r) { return r.Eye == QLatin1String("L"); }

ResultValues valuesOf(const session::Reading& r) {
    return {double(r.IOPg), double(r.IOPCC), double(r.CH), double(r.CRF), double(r.WS), double(r.CCTAvg)};
}

// Where the next cell of the session printout goes.
struct Grid {
    double rowTop = 2155;
    int column = 0;
    int columns = 1;
    bool headingDue = true;
};

void printCell(ReportFrame& frame, Grid& g, const session::Reading& r) {
    ReportPage& page = frame.page;
    const bool left = isLeft(r);
    if (!(page.ScaleHeight() > g.rowTop + RowHeight)) {
        frame.NewReportPage();
        g.rowTop = 2268;
        g.column = 0;
        // A page break inside the left group leaves its heading on the page before.
        if (!left) g.headingDue = true;
    }
    if (g.headingDue) {
        PrintEyeHeadingOverRow(frame, g.rowTop, r.Eye);
        g.headingDue = false;
    }
    page.setForeColor(Qt::black);
    page.setFontBold(false);
    PrintWaveformCell(frame, X0 + g.column * ColumnWidth, g.rowTop,
                      {r.MeasureNumber, r.MeasureDate, r.ApplanationStr().toUtf8(), r.PressureStr().toUtf8(), r.TimeIn,
                       r.TimeOut, valuesOf(r)});
    if (g.column < g.columns - 1) {
        ++g.column;
    } else {
        g.column = 0;
        g.rowTop += RowHeight;
    }
}

// The page record of a reading: its identity, results and applanation text,
// with the time the reading was taken.
analysis::MeasureSummary recordOf(const session::Reading& r) {
    analysis::MeasureSummary m;
    m.MeasureID = r.Tag;
    m.MeasureNumber = r.MeasureNumber;
    m.MeasureDate = r.MeasureDate;
    m.Eye = isLeft(r) ? QStringLiteral("L") : QStringLiteral("R");
    m.IOPg = r.IOPg;
    m.IOPcc = r.IOPCC;
    m.CRF = r.CRF;
    m.CH = r.CH;
    m.CCTAvg = r.CCTAvg;
    m.QualityIndex = r.WS;
    m.Applanation = r.ApplanationStr().toUtf8();
    return m;
}

// How far below the left eye's row the right eye's row starts: one row of the
// page's grid, and at least far enough that the "RIGHT EYE" heading above the
// row clears the left cell's last line of values. Rows are low on landscape
// paper, where the grid's row alone would put the heading on that line.
double rightEyeRowOffset(ReportPage& page) {
    constexpr double LastValuesLine = 2608;  // below the cell's top
    constexpr double Clearance = 113;
    const double grid = SequentialRowHeight(page.ScaleHeight(), SequentialColumns(page.ScaleWidth()));
    page.setFont(QStringLiteral("Arial"), 9, false);
    const double cellBottom = LastValuesLine + page.TextHeight(QStringLiteral("H"));
    page.setFont(QStringLiteral("Arial"), 10, false);
    return std::max(static_cast<double>(app::RoundHalfEven(567 * grid)),
                    std::ceil(cellBottom + Clearance + EyeHeadingAboveRow));
}

std::vector<int> tagsOf(const session::LiveReadings& readings) {
    std::vector<int> tags;
    for (const auto& r : readings) tags.push_back(r->Tag);
    return tags;
}

}  // namespace

QString SessionPrintoutName(SessionPrintout printout) {
    switch (printout) {
    case SessionPrintout::Waveform: return QStringLiteral("Session Waveform Printout");
    case SessionPrintout::Overlay: return QStringLiteral("Session Overlay Printout");
    case SessionPrintout::Sequential: return QStringLiteral("Session Sequential Printout");
    }
    return {};
}

void PrintSessionWaveforms(ReportFrame& frame, const session::LiveReadings& readings) {
    ReportPage& page = frame.page;
    page.setFont(QStringLiteral("Arial"), 10, false);
    Grid g;
    g.columns = WaveformColumns(page.ScaleWidth());
    for (const auto& r : readings)
        if (!isLeft(*r)) printCell(frame, g, *r);

    const bool anyLeft = std::any_of(readings.begin(), readings.end(), [](const auto& r) { return isLeft(*r); });
    g.headingDue = true;
    if (g.column > 0) g.rowTop += 4196;
    // Without left readings nothing follows, so no page is started for them.
    if (anyLeft && !(page.ScaleHeight() > g.rowTop + 4423)) {
        frame.NewReportPage();
        g.rowTop = 2155;
    }
    g.column = 0;
    for (const auto& r : readings)
        if (isLeft(*r)) printCell(frame, g, *r);
}

session::LiveReadings BestReadingPerEye(const session::LiveReadings& readings) {
    // Tags count the readings of a session, so they give the order of taking.
    session::LiveReadings taken = readings;
    std::stable_sort(taken.begin(), taken.end(), [](const auto& a, const auto& b) { return a->Tag < b->Tag; });
    std::shared_ptr<session::Reading> bestLeft, bestRight;
    float leftScore = -1, rightScore = -1;
    for (const auto& r : taken) {
        auto& best = isLeft(*r) ? bestLeft : bestRight;
        float& score = isLeft(*r) ? leftScore : rightScore;
        if (r->WS > score) {
            score = r->WS;
            best = r;
        }
    }
    session::LiveReadings out;
    for (const auto& r : taken)
        if (r == bestLeft || r == bestRight) out.push_back(r);
    return out;
}

std::vector<int> PrintSessionOverlay(ReportFrame& frame, const session::LiveReadings& readings) {
    const session::LiveReadings best = BestReadingPerEye(readings);
    std::vector<analysis::MeasureSummary> records;
    for (const auto& r : best) records.push_back(recordOf(*r));
    // The record's place in the list gives its colour and legend place.
    const std::vector<int> tags = tagsOf(best);
    PrintOverlayReport(frame, records, std::vector<std::int32_t>(tags.begin(), tags.end()));
    return tags;
}

std::vector<int> PrintSessionSequential(ReportFrame& frame, const session::LiveReadings& readings) {
    const session::LiveReadings best = BestReadingPerEye(readings);
    if (best.empty()) return {};
    ReportPage& page = frame.page;
    const double rowOffset = rightEyeRowOffset(page);
    double rowTop = 2155;
    bool leftPrinted = false;
    for (const bool left : {true, false}) {
        for (const auto& r : best) {
            if (isLeft(*r) != left) continue;
            if (!left && leftPrinted) rowTop += rowOffset;
            PrintEyeHeadingOverRow(frame, rowTop, left ? QStringLiteral("L") : QStringLiteral("R"));
            page.setForeColor(Qt::black);
            page.setFontBold(false);
            PrintSequentialCell(frame, X0, rowTop, recordOf(*r), frame.setup.waveform.curves[1].colour);
            leftPrinted = leftPrinted || left;
        }
    }
    return tagsOf(best);
}

}  // namespace reports
