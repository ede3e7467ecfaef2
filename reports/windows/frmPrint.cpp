/*
 * Prints the report that matches the review window's view, with a list for checking measures where
 * the view offers one. load prepares the printer and copies the rows of request_ into the list.
 * After that the row checks, the "Select all" box and the OK button are kept in step by the two
 * check handlers. OK reads the patient and the measures first, and only a complete read goes on to
 * printRun, whose callback draws the report.
 */
#include "reports/windows/frmPrint.h"

#include "core/Prompts.h"
#include "reports/PrinterChoice.h"
#include "reports/ReviewReports.h"
#include "widgets/LocaleFont.h"
#include "widgets/SelectAllBox.h"
#include "widgets/WindowLayout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace reports {

frmPrint::frmPrint(db::Database& db, PrinterChoice& printer, app::AppContext& context, app::Prompts& prompts,
                   widgets::StatusDisplay& status, ReviewPrintRequest request, PrinterSetup setup, QWidget* parent)
    : PrintDialogBase(printer, context, prompts, status, std::move(setup), parent), db_(db), request_(std::move(request)) {
    setObjectName(QStringLiteral("frmPrint"));
    // This is the height without the list; load raises it from 2640 to 4695 when the view offers
    // one.
    app::setFixedSizeTwips(this, 6435, 2640);
    fraMeasures = app::makeControl<QGroupBox>(this, "fraMeasures", QStringLiteral("Select the measures to print"));
    app::place(fraMeasures, 120, 720, 4335, 3440);
    fraMeasures->hide();
    lvwMeasures = app::makeControl<QTreeWidget>(fraMeasures, "lvwMeasures");
    app::place(lvwMeasures, 240, 360, 3735, 2535);
    // The review window's columns at its widths, which fit this list too.
    QStringList headers;
    for (const MeasureListColumn& column : MeasureListColumns) headers << QString::fromLatin1(column.header);
    lvwMeasures->setHeaderLabels(headers);
    for (int c = 0; c < lvwMeasures->columnCount(); ++c)
        lvwMeasures->header()->resizeSection(c, app::TwipsToPixels(MeasureListColumns[static_cast<size_t>(c)].width));
    lvwMeasures->setRootIsDecorated(false);
    chkSelectAll = new app::SelectAllBox(QStringLiteral("Select all"), fraMeasures);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    chkSelectAll->setTristate(true);
    app::place(chkSelectAll, 240, 3000, 1125, 255);
    connect(cmdOK, &QPushButton::clicked, this, &frmPrint::cmdOK_Click);
    connect(lvwMeasures, &QTreeWidget::itemChanged, this, &frmPrint::lvwMeasures_ItemCheck);
    // clicked comes only from the user, so setCheckState in lvwMeasures_ItemCheck does not start
    // chkSelectAll_Click and change the rows in turn.
    connect(chkSelectAll, &QCheckBox::clicked, this, &frmPrint::chkSelectAll_Click);
}

void frmPrint::load() {
    app::ApplyLocaleFont(this);
    loadPrinter();
    if (!OffersMeasureList(request_.view)) return;
    app::setFixedSizeTwips(this, 6435, 4695);
    fraMeasures->show();
    // The box is set by hand because copyMeasureList blocks the list's signals, so
    // lvwMeasures_ItemCheck does not run for the copied rows.
    chkSelectAll->setCheckState(Qt::PartiallyChecked);
    copyMeasureList();
}

void frmPrint::copyMeasureList() {
    // Without the blocker, filling in a row would run lvwMeasures_ItemCheck on a half-built list.
    const QSignalBlocker blocker(lvwMeasures);
    lvwMeasures->clear();
    QTreeWidgetItem* selected = nullptr;
    for (const MeasureListRow& row : request_.rows) {
        auto* item = new QTreeWidgetItem(lvwMeasures, QStringList{row.text} + row.subItems);
        // The tag travels with the row as the measure's ID, which checkedMeasureIds reads back
        // from the same column and role.
        item->setData(0, Qt::UserRole, row.tag);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, row.checked ? Qt::Checked : Qt::Unchecked);
        if (row.bold) {
            QFont bold = item->font(0);
            bold.setBold(true);
            for (int c = 0; c < item->columnCount(); ++c) item->setFont(c, bold);
        }
        // Should several rows be marked as selected, the last one wins.
        if (row.selected) selected = item;
    }
    // The selected row is also the keys' current row, so they start where the
    // list shows: the list brings its current row into view as it is shown.
    if (selected) lvwMeasures->setCurrentItem(selected);
}

int frmPrint::checkedCount() const {
    int count = 0;
    for (int i = 0; i < lvwMeasures->topLevelItemCount(); ++i)
        if (lvwMeasures->topLevelItem(i)->checkState(0) == Qt::Checked) ++count;
    return count;
}

// For a view without a list no rows were copied, so the result is empty.
std::vector<std::int32_t> frmPrint::checkedMeasureIds() const {
    std::vector<std::int32_t> ids;
    for (int i = 0; i < lvwMeasures->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvwMeasures->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked) ids.push_back(item->data(0, Qt::UserRole).toInt());
    }
    return ids;
}

void frmPrint::lvwMeasures_ItemCheck() {
    const int count = checkedCount();
    // From 1 to 253 checked rows enable OK; 0 or 254 grey it.
    cmdOK->setEnabled(count >= 1 && count <= MaxMeasures);
    // With three rows, 0 checked clears the box, 3 check it, and 1 or 2 show it as partial. Zero
    // is tested first, so an empty list counts as unchecked.
    chkSelectAll->setCheckState(count == 0                                  ? Qt::Unchecked
                                : count == lvwMeasures->topLevelItemCount() ? Qt::Checked
                                                                            : Qt::PartiallyChecked);
}

void frmPrint::chkSelectAll_Click() {
    const Qt::CheckState state = chkSelectAll->checkState();
    // A partial state names no single value to give the rows, so they stay as they are.
    if (state == Qt::PartiallyChecked) return;
    {
        // Otherwise each changed row would recount the whole list and set the box to partial on
        // the way.
        const QSignalBlocker blocker(lvwMeasures);
        for (int i = 0; i < lvwMeasures->topLevelItemCount(); ++i) lvwMeasures->topLevelItem(i)->setCheckState(0, state);
    }
    // With the signals blocked, OK must be set here. Checking all of 300 rows greys it, as does
    // clearing them.
    cmdOK->setEnabled(state == Qt::Checked && checkedCount() <= MaxMeasures);
}

// Everything the report prints is read before the print run starts: a report
// of a read that failed would leave measures out unseen, so nothing is printed.
db::ReadResult<ReviewReportMeasures> frmPrint::readReport() {
    // The review window told the user when it could not read the measures it
    // draws; those are what the overlay, sequential and history reports print.
    if (PrintsCheckedMeasures(request_.view) && request_.checkedReadError != 0)
        return {{}, request_.checkedReadError, {}};
    const db::ReadResult<PatientHeaderData> patient = LoadPatientHeader(db_, request_.PatientID);
    if (!patient.ok()) return patient.failure();
    // The patient goes into the base's setup_, which printRun hands on, so this must happen before
    // the run.
    setup_.patient = patient.value;
    return LoadReviewReportMeasures(db_, request_, checkedMeasureIds());
}

void frmPrint::cmdOK_Click() {
    db::ReadResult<ReviewReportMeasures> read = readReport();
    if (!read.ok()) {
        prompts_.message(QStringLiteral("The measurements could not be read from the database (error %1). "
                                        "Nothing was printed.")
                             .arg(read.error),
                         app::MsgButtons::OK, app::MsgIcon::Critical);
        // Ends the dialog through the base, so the printer is still stored, while printed() stays
        // false.
        done(QDialog::Rejected);
        return;
    }
    // The callback owns the measures but reaches request_ through this, so the dialog must outlive
    // the run. If the PDF choice is cancelled, the dialog stays open and the next OK reads
    // everything afresh.
    printRun(ReviewReportName(request_.view), ReportFrame::Header::Patient,
             [this, measures = std::move(read.value)](ReportFrame& frame) {
        PrintReviewReport(frame, request_, measures);
    });
}

}  // namespace reports
