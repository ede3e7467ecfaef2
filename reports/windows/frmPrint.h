#pragma once

#include "database/engine/ReadResult.h"
#include "reports/ReviewPrintRequest.h"
#include "reports/ReviewReports.h"
#include "reports/windows/PrintDialogBase.h"

class QCheckBox;
class QGroupBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace db { class Database; }

namespace reports {

// The review window's print dialog: shows the printer, offers the measures
// to print when the report prints per measure, and prints the report that
// matches what the review window shows.
class frmPrint : public PrintDialogBase {
    Q_OBJECT
public:
    // At most this many measures print in one run.
    static constexpr int MaxMeasures = 253;

    frmPrint(db::Database& db, PrinterChoice& printer, app::AppContext& context, app::Prompts& prompts,
             widgets::StatusDisplay& status, ReviewPrintRequest request, PrinterSetup setup = ShowPrinterSetupDialog, QWidget* parent = nullptr);

    // The load steps, before the dialog is shown.
    void load();
    // MeasureIDs of the checked rows of the list, in list order.
    std::vector<std::int32_t> checkedMeasureIds() const;

private:
    db::ReadResult<ReviewReportMeasures> readReport();
    void cmdOK_Click();
    void lvwMeasures_ItemCheck();
    void chkSelectAll_Click();
    void copyMeasureList();
    int checkedCount() const;

    db::Database& db_;
    ReviewPrintRequest request_;
    QGroupBox* fraMeasures = nullptr;
    QTreeWidget* lvwMeasures = nullptr;
    QCheckBox* chkSelectAll = nullptr;
};

}  // namespace reports
