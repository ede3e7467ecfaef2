#include "review/windows/frmViewMeasurements.h"

#include "review/windows/AnalysisPage.h"
#include "review/windows/HistoryPage.h"
#include "review/windows/PlotOptions.h"
#include "review/windows/MeasureList.h"
#include "review/windows/ResultsPage.h"
#include "review/windows/TabStrip.h"
#include "core/Waiting.h"
#include "widgets/Navigator.h"
#include "widgets/WaitCursor.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

// Lays the shown tab's page out, checks its rows by the page's rules and redraws.
void frmViewMeasurements::tbsGraph_Click() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The page takes the strip's client area first: before the window shows,
    // the strip has not sized its pages yet.
    (currentPage() == review::Page::Results ? static_cast<QWidget*>(results_) : history_)
        ->resize(tbsGraph->clientArea().size());
    if (currentPage() == review::Page::Results) layoutResultsPage();
    else layoutHistoryPage();
    QApplication::restoreOverrideCursor();
}

void frmViewMeasurements::layoutResultsPage() {
    results_->layoutPanels();
    const review::ResultsView view = currentView();
    history_->options().enableEyeChoice(view == review::ResultsView::Sequential);
    if (view == review::ResultsView::Sequential) {
        review::CheckNewestTenPerEye(model_.rows);
        syncChecks();
        ClearSessionAverages();
        ClearSessionColouring();
    } else {
        const int waveform = waveformMeasureId_;
        review::UncheckAllMeasures(model_.rows);
        syncChecks();
        if (waveform != -1) CheckMeasureByID(waveform);
        else CheckLastMeasure();
    }
    if (!letPageSettle()) return;
    RedrawReview();
}

void frmViewMeasurements::layoutHistoryPage() {
    history_->layoutPanels();
    history_->options().enableEyeChoice(true);
    app::WaitCursor busy;
    const review::EyeChoice eye = history_->options().eyeChoice();
    if (eye == review::EyeChoice::Both) review::CheckAllMeasures(model_.rows);
    else review::CheckMeasuresOfEye(model_.rows, eye == review::EyeChoice::Left);
    syncChecks();
    if (!letPageSettle()) return;
    RedrawReview();
    if (currentRow() >= 0) ShowMeasureDetails(currentRow());
    ClearSessionColouring();
    ClearSessionAverages();
}

// The page's new layout settles while pending events run. One of them may
// close the window (Alt+F4 on the main window, a command that closes the
// child windows): then it draws nothing more, for the main window's
// shutdown may have closed the database. False then.
bool frmViewMeasurements::letPageSettle() {
    const QPointer<frmViewMeasurements> window(this);
    app::LetPendingEventsRun();
    return window && !unloaded_;
}

void frmViewMeasurements::opSignalAnalysis_Click() {
    model_.OverlayList.Clear();
    layoutResultsPage();
    if (currentView() != review::ResultsView::Sequential && waveformMeasureId_ != -1) {
        ShowSessionAverages(waveformMeasureId_, optIntelligent->isChecked(), {});
        ColourSessionRows(waveformMeasureId_);
    }
}

void frmViewMeasurements::opEye_Click() {
    app::WaitCursor busy;
    if (suppressEyeClick_) return;
    ClearMeasureValues();
    const review::EyeChoice eye = history_->options().eyeChoice();
    if (currentPage() == review::Page::History) review::CheckRowsOfEyeChoice(model_.rows, eye);
    else if (!history_->options().diurnal()) review::CheckNewestTenOfEyeChoice(model_.rows, eye);
    else if (history_->options().daysOffered()) review::CheckRowsOfDates(model_.rows, history_->options().chosenDays(), eye);
    else review::CheckRowsOfEyeChoice(model_.rows, eye);
    syncChecks();
    RedrawReview();
}

void frmViewMeasurements::lstDates_Click() {
    app::WaitCursor busy;
    review::CheckRowsOfDates(model_.rows, history_->options().chosenDays(), history_->options().eyeChoice());
    syncChecks();
    for (int i = static_cast<int>(model_.rows.size()) - 1; i >= 0; --i)
        if (model_.rows[static_cast<size_t>(i)].Checked) {
            lvwMeasurements->scrollToRow(i);
            break;
        }
    RedrawReview();
    history_->options().setSelectAllDates(review::SelectAllDatesState(history_->options().chosenDayCount(), history_->options().dayCount()));
}

void frmViewMeasurements::history_AllDatesClicked() {
    ClearSessionColouring();
    ClearSessionAverages();
}

void frmViewMeasurements::history_DrawPropertiesChosen(int lineWidth) {
    prefs_ = review::LoadGraphPreferences(context_);
    prefs_.trend.markerWidth = lineWidth;
    DrawTrendGraph(false);
    RedrawReview();
}

// Every change of what is shown ends here: the Print command, the first and
// last checked dates, the checked-measures cache and the page in force.
// The views of several measures and the printed reports follow the checked
// rows, with a current row or without one (there is none after a delete);
// only the measure shown alone needs it.
int frmViewMeasurements::RedrawReview() {
    if (!redrawEnabled_) return 0;
    model_.clearCheckedMeasures();
    model_.RenewDates();
    navigator_.enablePrint(model_.anyChecked());
    const int id = currentMeasureID();
    const review::Page page = currentPage();
    int failed = 0;  // one message for a redraw, however many of its reads fail
    if (page == review::Page::Results) {
        if (currentView() == review::ResultsView::Waveform) {
            if (id >= 0) {
                results_->DrawEmptySignalGraph();
                failed = results_->DrawMeasureWaveform(id);
            }
        } else {
            failed = model_.RebuildCheckedMeasures(review::CheckedView::Curves);
            if (currentView() == review::ResultsView::Overlay) results_->DrawOverlayGraph();
            else results_->DrawSequentialGraph(id);
        }
    } else {
        failed = model_.RebuildCheckedMeasures(review::CheckedView::Trend);
    }
    history_->redrawTrend(page == review::Page::History);
    if (page == review::Page::Results && currentView() == review::ResultsView::Overlay && id >= 0) {
        const int analysisFailed = analysis_->DrawAnalysisPage(id);
        if (failed == 0) failed = analysisFailed;
        results_->DrawOverlayGraph();
    }
    tellFailedRead(failed);
    return failed;
}

// A change of the trend's plot, time or scales; the Results views draw
// again from the checked measures as they were.
void frmViewMeasurements::DrawTrendGraph(bool resetScale) {
    if (!redrawEnabled_) return;
    if (currentView() == review::ResultsView::Overlay) results_->DrawOverlayGraph();
    else if (currentView() == review::ResultsView::Sequential && currentRow() >= 0)
        results_->DrawSequentialGraph(currentMeasureID());
    if (currentPage() != review::Page::History) return;
    history_->DrawTrendGraph(resetScale);
}

void frmViewMeasurements::ClearMeasureValues() {
    history_->clearMeasureValues();
    results_->clearValues();
    ClearSessionAverages();
    for (QLineEdit* box : txtAppointments) {
        box->clear();
        box->setToolTip(QString());
    }
    if (redrawEnabled_ && currentPage() == review::Page::Results) {
        switch (currentView()) {
        case review::ResultsView::Waveform: results_->DrawEmptySignalGraph(); break;
        case review::ResultsView::Overlay: results_->DrawOverlayGraph(); break;
        case review::ResultsView::Sequential: results_->DrawSequentialGraph(currentMeasureID()); break;
        }
    }
    ClearSessionColouring();
}
