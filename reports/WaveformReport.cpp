/*
 * Lays out stored measures as a grid of waveform cells grouped by session and eye, with the
 * session averages under each group. LoadWaveformReport puts a group's averages at the index of
 * its first measure; PrintWaveformReport walks the same list, lets openGroup place headings and
 * page breaks, and holds the averages until the group's last cell. Both find groups by comparing
 * SessionDate and Eye, so their tests must agree. Layout carries the position in twips from cell
 * to cell. PrintWaveformCell and PrintEyeHeadingOverRow also serve the session printout.
 */
#include "reports/WaveformReport.h"

#include "core/DateFormat.h"
#include "core/LocaleFormats.h"
#include "core/Numbers.h"
#include "reports/PageFrame.h"
#include "reports/ReportPage.h"
#include "reports/WaveformPicture.h"

#include <algorithm>

namespace reports {

namespace {

constexpr int X0 = 567;
// Nine centimetres of 567 twips, matching the 9 in WaveformColumns; change both together.
constexpr int ColumnWidth = 5103;

// There is no place for CCT because LoadSessionAverages reads none.
constexpr ValuePlace AveragePlaces[] = {
    {"IOPcc", 0, 510, 680, 0}, {"IOPg", 1134, 1644, 1814, 0}, {"CH", 0, 510, 680, 1},
    {"CRF", 1134, 1644, 1814, 1}, {"WS", 2381, 2722, 2835, 0},
};

// The run's layout state.
struct Layout {
    double rowTop = 2155;
    int column = 0;
    int columns = 1;
    QDateTime lastSession;
    // Needed beside lastSession, because an empty SessionDate on the first measure would equal the
    // empty initial value and open no session.
    bool first = true;
    QString lastEye = QStringLiteral(" ");
    bool eyeHeadingDue = false;
};

// Steps 1 and 2 of a measure: the session heading and the eye group, with
// their page breaks.
void openGroup(ReportFrame& frame, Layout& l, const StoredMeasure& m, bool& newSession, bool& newEye) {
    ReportPage& page = frame.page;
    newSession = l.first || m.SessionDate != l.lastSession;
    newEye = false;
    l.first = false;
    if (newSession) {
        l.lastSession = m.SessionDate;
        // A column above 0 means the last row was not filled and rowTop still points at it. After
        // a full row PrintWaveformReport has already moved rowTop down.
        if (l.column > 0) l.rowTop += 3515;
        if (!(page.ScaleHeight() > l.rowTop + 4762.8)) {
            frame.NewReportPage();
            l.rowTop = 2155;
        }
        page.CurrentY = l.rowTop;
        PrintSessionHeading(page, m.SessionDate);
        l.rowTop += 1021;
        l.column = 0;
        l.eyeHeadingDue = true;
    }
    if (m.Eye != l.lastEye) {
        l.lastEye = m.Eye;
        newEye = true;
        l.eyeHeadingDue = true;
        if (l.column > 0) l.rowTop += 4196;
        // The comparison is negated, so a row that would end exactly at the page's edge also moves
        // to a new page.
        if (!(page.ScaleHeight() > l.rowTop + 4423)) {
            frame.NewReportPage();
            l.rowTop = 2155;
        }
        l.column = 0;
    } else if (!(page.ScaleHeight() > l.rowTop + 3856)) {
        // The group goes on across the page break, so its eye heading is repeated on the new page.
        frame.NewReportPage();
        l.rowTop = 2268;
        l.column = 0;
        l.eyeHeadingDue = true;
    } else {
        // The same eye in a new session still needs its heading under the new session heading;
        // later cells of the group do not.
        l.eyeHeadingDue = newSession;
    }
}

void printMeasureCell(ReportFrame& frame, const Layout& l, const StoredMeasure& m) {
    PrintWaveformCell(frame, X0 + l.column * ColumnWidth, l.rowTop,
                      {m.MeasureNumber, m.MeasureDate, m.Applanation, m.Pressure, m.TimeIn, m.TimeOut, m.values});
}

void printAverages(ReportFrame& frame, Layout& l, const std::optional<ResultValues>& averages, bool intelligent) {
    ReportPage& page = frame.page;
    if (!(page.ScaleHeight() > l.rowTop + 4593)) {
        frame.NewReportPage();
        // The title prints 3345 below rowTop, so this negative top of -1190 puts it at 2155, the
        // first row's place on a page. After the 1134 added below, rowTop is -56, and the step to
        // the next row brings it back onto the page.
        l.rowTop = 2155 - 3345;
    }
    page.printAt(X0, l.rowTop + 3345, intelligent ? QStringLiteral("Session Average(Intelligent)")
                                                  : QStringLiteral("Session Average(Straight)"));
    page.setFont(QStringLiteral("Arial"), 9, false);
    PrintValues(page, X0, l.rowTop + 3572, l.rowTop + 3799, AveragePlaces, averages.value_or(ResultValues{}));
    l.rowTop += 1134;
}

}  // namespace

void PrintSessionHeading(ReportPage& page, const QDateTime& session) {
    page.setFont(QStringLiteral("Arial"), 10, true);
    page.setForeColor(Qt::black);
    const QString text = QStringLiteral("Measurement Date: ") + app::FormatDate(session, app::GetShortDatePatternYY());
    page.printAt(page.ScaleWidth() - page.TextWidth(text) - 567, page.CurrentY, text);
    page.setDrawWidth(2);
    // Draws the rule at CurrentY as printAt leaves it, so it must follow the text.
    page.line(X0, page.CurrentY, page.ScaleWidth() - 568, page.CurrentY, Qt::black);
    page.setFontBold(false);
}

void PrintEyeHeading(ReportFrame& frame, double y, const QString& eye) {
    ReportPage& page = frame.page;
    page.setFont(QStringLiteral("Arial"), 10, true);
    const bool right = eye == QLatin1String("R");
    // An eye other than "R" is headed as left. The colour and bold type stay set, so callers reset
    // them before printing on.
    page.setForeColor((right ? frame.setup.trend.rightEye : frame.setup.trend.leftEye).colour);
    page.printAt(X0, y, right ? QStringLiteral("RIGHT EYE") : QStringLiteral("LEFT EYE"));
}

void PrintEyeHeadingOverRow(ReportFrame& frame, double rowTop, const QString& eye) {
    // The heading of a page's first row is kept from rising into the page header.
    PrintEyeHeading(frame, std::max(rowTop - EyeHeadingAboveRow, frame.HeaderBottom()), eye);
}

void PrintWaveformCell(ReportFrame& frame, double x, double rowTop, const WaveformCell& cell) {
    ReportPage& page = frame.page;
    PrintWaveformTitle(page, x, rowTop,
                       QStringLiteral("Waveform #") + QString::number(cell.MeasureNumber) + QStringLiteral(" (") +
                           app::FormatDate(cell.MeasureDate, app::GetShortTimePattern()) + QStringLiteral(")"));
    // The picture starts one text line below the title. It is 2400 high and the values start at
    // 2665, which leaves 265 for that line.
    const double pictureTop = static_cast<double>(app::RoundHalfEven(rowTop + page.TextHeight(QStringLiteral("H"))));
    // The result is ignored on purpose of layout: a cell whose picture is left out keeps its title
    // and values. An absent WS goes to the gauge as 0.
    PrintWaveformPicture(frame, x, pictureTop, cell.Applanation, cell.Pressure, cell.TimeIn, cell.TimeOut,
                         app::ToSingle(cell.values.WS.value_or(0)));
    page.setFont(QStringLiteral("Arial"), 9, false);
    page.setForeColor(Qt::black);
    PrintValues(page, x, rowTop + 2665, rowTop + 2892, WaveformCellPlaces(frame.setup.bNoPachymeter), cell.values);
}

int WaveformColumns(double scaleWidth) {
    // Whole centimetres divided by the 9 of a column: a width of 11906 gives 20 cm and 2 columns,
    // 16838 gives 29 cm and 3.
    return static_cast<int>((app::RoundHalfEven(scaleWidth) / 567) / 9);
}

void PrintWaveformReport(ReportFrame& frame, const std::vector<StoredMeasure>& measures,
                         const std::vector<std::optional<ResultValues>>& averages, bool intelligent) {
    ReportPage& page = frame.page;
    page.setFont(QStringLiteral("Arial"), 10, false);
    Layout l;
    l.columns = WaveformColumns(page.ScaleWidth());
    std::optional<ResultValues> held;
    for (size_t i = 0; i < measures.size(); ++i) {
        const StoredMeasure& m = measures[i];
        bool newSession = false, newEye = false;
        openGroup(frame, l, m, newSession, newEye);
        // A group without a best measure prints its averages empty, never
        // the numbers of the group before.
        if (newSession || newEye) held = i < averages.size() ? averages[i] : std::nullopt;
        if (l.eyeHeadingDue) PrintEyeHeadingOverRow(frame, l.rowTop, l.lastEye);
        page.setForeColor(Qt::black);
        page.setFontBold(false);
        printMeasureCell(frame, l, m);
        // Looks one measure ahead, because the averages are placed relative to the current row and
        // must print before the column and row move on.
        const bool groupEnds = i + 1 == measures.size() || measures[i + 1].SessionDate != l.lastSession ||
                               measures[i + 1].Eye != l.lastEye;
        if (groupEnds) printAverages(frame, l, held, intelligent);
        // With 0 or 1 columns this holds at once, so even a page narrower than a column gets one
        // cell per row.
        if (l.column >= l.columns - 1) {
            l.column = 0;
            l.rowTop += 3856;
        } else {
            ++l.column;
        }
    }
}

db::ReadResult<WaveformReportMeasures> LoadWaveformReport(db::Database& db, const std::vector<std::int32_t>& ids,
                                                          bool intelligent) {
    db::ReadResult<std::vector<StoredMeasure>> read = LoadMeasuresForReport(db, ids);
    if (!read.ok()) return read.failure();
    WaveformReportMeasures out{std::move(read.value), {}};
    const std::vector<StoredMeasure>& measures = out.measures;
    // Runs parallel to measures, filled only where a group opens: right, right, left in one
    // session fills entries 0 and 2.
    out.averages.resize(measures.size());
    for (size_t i = 0; i < measures.size(); ++i) {
        const StoredMeasure& m = measures[i];
        const bool opens = i == 0 || m.SessionDate != measures[i - 1].SessionDate || m.Eye != measures[i - 1].Eye;
        if (!opens) continue;
        db::ReadResult<std::optional<ResultValues>> averages =
            LoadSessionAverages(db, m.PatientID, m.SessionDate, m.Eye, intelligent);
        // One failed read of averages drops the measures too, so no report prints with averages
        // left out by an error.
        if (!averages.ok()) return averages.failure();
        out.averages[i] = averages.value;
    }
    return {std::move(out), 0, {}};
}

}  // namespace reports
