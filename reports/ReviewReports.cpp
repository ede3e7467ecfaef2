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

void PrintReviewReport(ReportFrame& frame, db::Database& db, const ReviewPrintRequest& request,
                       const std::vector<std::int32_t>& checkedIds) {
    switch (request.view) {
    case ReviewView::Waveform:
        PrintWaveformReport(frame, db, checkedIds, request.ShowIntelligentAvg);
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
        PrintKCAnalysisReport(frame, db, checkedIds);
        break;
    }
}

}  // namespace reports
