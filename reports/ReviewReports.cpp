/*
 * Picks the report that fits the review window's view and reads beforehand what it needs from the
 * database. LoadReviewReportMeasures must succeed before PrintReviewReport, which draws from its
 * result and checks no errors itself. Waveform and keratoconus reports use the measures read
 * there; overlay, sequential and history reports use the checked measures the request already
 * carries.
 */
#include "reports/ReviewReports.h"

#include "core/IniFile.h"
#include "reports/HistoryReport.h"
#include "reports/KeratoconusReport.h"
#include "reports/PageFrame.h"
#include "reports/ResultsReports.h"
#include "reports/WaveformReport.h"

namespace reports {

namespace {

// The plot's X and Y quantities from its section of "Settings.ini".
HistoryPlot readPlot(const QString& settingsPath, const QString& plotName) {
    // X and Y come from the same section, since only the key changes between the two reads.
    HistoryPlot plot;
    app::IniFile ini;
    ini.setPath(settingsPath);
    ini.setSection(plotName);
    ini.setKey(QStringLiteral("X"));
    plot.X = ini.Value();
    ini.setKey(QStringLiteral("Y"));
    plot.Y = ini.Value();
    return plot;
}

}  // namespace

db::ReadResult<ReviewReportMeasures> LoadReviewReportMeasures(db::Database& db, const ReviewPrintRequest& request,
                                                              const std::vector<std::int32_t>& checkedIds) {
    ReviewReportMeasures out;
    if (request.view == ReviewView::Waveform) {
        // The intelligent flag chooses the averages read here and, in PrintReviewReport, the title
        // over them, so both must take it from the same request.
        db::ReadResult<WaveformReportMeasures> read = LoadWaveformReport(db, checkedIds, request.ShowIntelligentAvg);
        if (!read.ok()) return read.failure();
        out.waveform = std::move(read.value);
    } else if (request.view == ReviewView::Analysis) {
        db::ReadResult<std::vector<std::optional<StoredMeasure>>> read = LoadKCAnalysisMeasures(db, checkedIds);
        if (!read.ok()) return read.failure();
        out.analysis = std::move(read.value);
    }
    // For overlay, sequential and history neither branch has run, so the result is empty yet no
    // failure.
    return {std::move(out), 0, {}};
}

QString ReviewReportName(ReviewView view) {
    switch (view) {
    case ReviewView::Waveform: return QStringLiteral("Waveform Results Report");
    case ReviewView::Overlay: return QStringLiteral("Overlay Results Report");
    case ReviewView::Sequential: return QStringLiteral("Sequential Results Report");
    case ReviewView::History: return QStringLiteral("History Report");
    case ReviewView::Analysis: return QStringLiteral("Keratoconus Analysis Report");
    }
    // Only a value outside the enum gets here; the switch has no default, so a compiler can warn
    // when a new view lacks a name.
    return {};
}

void PrintReviewReport(ReportFrame& frame, const ReviewPrintRequest& request, const ReviewReportMeasures& measures) {
    switch (request.view) {
    case ReviewView::Waveform:
        PrintWaveformReport(frame, measures.waveform.measures, measures.waveform.averages, request.ShowIntelligentAvg);
        break;
    case ReviewView::Overlay:
        PrintOverlayReport(frame, request.CheckedMeasures, request.ColorList);
        break;
    case ReviewView::Sequential:
        PrintSequentialReport(frame, request.CheckedMeasures);
        break;
    case ReviewView::History:
        PrintHistoryReport(frame, readPlot(frame.setup.settingsPath, request.history.plotName), request.history,
                           request.CheckedMeasures);
        break;
    case ReviewView::Analysis:
        PrintKCAnalysisReport(frame, measures.analysis);
        break;
    }
}

}  // namespace reports
