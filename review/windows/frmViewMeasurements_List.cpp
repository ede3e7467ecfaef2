/*
 * Drives the measurement list of the review window: loads a patient's measures and turns clicks,
 * keys and menu choices into checks and details. A click changes Checked in model_.rows,
 * syncChecks() carries that to the list widget, and ApplyCheckRules() judges the row and, unless
 * it is refused, goes on to ShowMeasureDetails() for values, notes, averages and session colours.
 * The model's rows and the widget's rows share one index, so a load or a sort must hand the new
 * order to the widget before a row number is used again. Pointing at the trend graph moves the
 * current row without touching the checks.
 */
#include "review/windows/frmViewMeasurements.h"

#include "core/AppContext.h"
#include "core/Prompts.h"
#include "widgets/ReadFailure.h"
#include "review/windows/HistoryPage.h"
#include "review/windows/PlotOptions.h"
#include "review/windows/MeasureList.h"
#include "review/windows/ResultsPage.h"
#include "review/windows/TabStrip.h"
#include "review/windows/TitleBar.h"
#include "widgets/AppServices.h"
#include "widgets/Navigator.h"
#include "widgets/StatusDisplay.h"
#include "widgets/WaitCursor.h"
#include "widgets/frmPopup.h"

#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <set>

// Joins the signals of the controls to their handlers. The popup only reports which entry was
// chosen; the handler works out the measure itself, so the current row must still be the one the
// menu was opened for.
void frmViewMeasurements::connectControls() {
    connect(cmdClose, &QPushButton::clicked, this, [this] { app::UnloadOwnWindow(this); });
    connect(cmdNewMeasure, &QPushButton::clicked, this, &frmViewMeasurements::cmdNewMeasure_Click);
    // The lambda takes i by value, because the loop variable is gone when a button is clicked. The
    // same index 0 to 3 picks the note box that showNotes() fills.
    for (int i = 0; i < 4; ++i)
        connect(cmdEditAppointments[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [this, i] { cmdEditAppointments_Click(i); });
    connect(optIntelligent, &QRadioButton::clicked, this, [this] { optAverage_Click(true); });
    connect(optStraight, &QRadioButton::clicked, this, [this] { optAverage_Click(false); });
    connect(lvwMeasurements, &MeasureList::itemCheck, this, &frmViewMeasurements::lvwMeasurements_ItemCheck);
    connect(lvwMeasurements, &MeasureList::itemClick, this, &frmViewMeasurements::lvwMeasurements_ItemClick);
    connect(lvwMeasurements, &MeasureList::rightButtonDown, this, &frmViewMeasurements::lvwMeasurements_RightButton);
    connect(lvwMeasurements, &MeasureList::leftButtonDown, lvwMeasurements, &MeasureList::removeHighlight);
    connect(lvwMeasurements, &MeasureList::focusChanged, lvwMeasurements, &MeasureList::removeHighlight);
    connect(lvwMeasurements, &MeasureList::columnClick, this, &frmViewMeasurements::lvwMeasurements_ColumnClick);
    connect(lvwMeasurements, &MeasureList::deleteKey, this, &frmViewMeasurements::lvwMeasurements_DeleteKey);
    connect(lvwMeasurements, &MeasureList::menuKey, this, &frmViewMeasurements::lvwMeasurements_MenuKey);
    connect(m_frmPopup, &frmPopup::PopupMeasureDelete, this, &frmViewMeasurements::DeleteMeasure);
    connect(m_frmPopup, &frmPopup::PopupMeasureDeleteSess, this, &frmViewMeasurements::DeleteSession);
    connect(m_frmPopup, &frmPopup::PopupMeasureDeleteBSV, this, &frmViewMeasurements::DeleteBestSignalValue);
    connect(m_frmPopup, &frmPopup::PopupPlotSignal, this, [this] { OpenSignalWindow(0); });
    connect(m_frmPopup, &frmPopup::PopupPlotDM, this, [this] { OpenSignalWindow(1); });
    connect(m_frmPopup, &frmPopup::PopupPlotKCScore, this, [this] { OpenSignalWindow(2); });
    connect(tbsGraph, &QTabWidget::currentChanged, this, [this] { tbsGraph_Click(); });
    // Folding the title bar changes the room left for the list, so the column is laid out first
    // and the current row is scrolled to afterwards, against the new height.
    connect(tbNotes, &TitleBar::Expand, this, [this] {
        layoutLeftColumn();
        if (currentRow() >= 0) lvwMeasurements->scrollToRow(currentRow());
    });
    connect(results_, &ResultsPage::optionsFolded, this, [this] { tbsGraph_Click(); });
    connect(results_, &ResultsPage::viewChosen, this, &frmViewMeasurements::opSignalAnalysis_Click);
    PlotOptions* options = &history_->options();
    connect(options, &PlotOptions::optionsFolded, this, [this] { tbsGraph_Click(); });
    connect(options, &PlotOptions::eyeChosen, this, &frmViewMeasurements::opEye_Click);
    connect(options, &PlotOptions::daysChosen, this, &frmViewMeasurements::lstDates_Click);
    connect(options, &PlotOptions::allDatesClicked, this, &frmViewMeasurements::history_AllDatesClicked);
    connect(options, &PlotOptions::plotChanged, this, &frmViewMeasurements::DrawTrendGraph);
    connect(history_, &HistoryPage::plotChanged, this, &frmViewMeasurements::DrawTrendGraph);
    connect(history_, &HistoryPage::drawPropertiesChosen, this, &frmViewMeasurements::history_DrawPropertiesChosen);
    connect(history_, &HistoryPage::rowPointed, this, &frmViewMeasurements::history_RowPointed);
    connect(history_, &HistoryPage::measureReadOut, this, &frmViewMeasurements::history_MeasureReadOut);
}

void frmViewMeasurements::tellFailedRead(int error) { app::TellMeasurementsReadFailure(prompts_, error); }

// Resets the view options, loads the patient's rows, checks the newest measure and then redraws.
// The result is what the model's load reports, and the titles and buttons are set either way, so a
// patient without measures still gets a complete window.
bool frmViewMeasurements::LoadMeasurements(int patientId) {
    app::WaitCursor busy;
    // The options are set before the rows are loaded because ApplyCheckRules() judges a check by
    // the view on the screen. Left for later, the first check would be judged by the view of the
    // previous patient.
    history_->options().choosePlot(prefs_.GraphDefault);
    results_->chooseWaveform();
    history_->options().chooseByDate();
    model_.FirstDate = model_.LastDate = QDate();
    history_->SetPlotScales(true);
    const bool any = model_.LoadMeasurements(patientId);
    tellFailedRead(model_.readError);
    const QString patientText = model_.patient.PatientName + QStringLiteral(" (") + model_.patient.GroupName + ')';
    if (model_.patient.found) status_.SetStatusText(model_.patient.PatientName, 2);
    setWindowTitle(QStringLiteral("View measurement(s) from: ") + patientText);
    history_->setPatientText(patientText);
    lvwMeasurements->setRows(model_.rows);
    if (any) {
        // The last row is taken as the newest measure, so this relies on the model loading its
        // rows in ascending order. back() needs at least one row, which is why it stands behind
        // the test of any.
        const int newest = model_.rows.back().MeasureID;
        CheckMeasureByID(newest);
        waveformMeasureId_ = newest;
        if (currentRow() >= 0) {
            m_frmPopup->item(QStringLiteral("mnuMeasureDelete"))->setEnabled(!GroupReadOnly());
            setNoteButtons(!GroupReadOnly());
        }
    }
    RedrawReview();
    // The flag is raised while code, not the user, sets the eye options, and lowered right after.
    // Both steps belong around every such change here, or the eye handler could take it for a
    // click.
    suppressEyeClick_ = true;
    // Both eyes are chosen when every row is checked. An empty list passes too, as 0 checked
    // equals 0 rows; with 5 rows and 1 checked the other branch runs and the eye choice depends on
    // the sequential view.
    if (model_.checkedCount() == static_cast<int>(model_.rows.size())) history_->options().chooseBothEyes();
    else history_->options().enableEyeChoice(currentView() == review::ResultsView::Sequential);
    suppressEyeClick_ = false;
    // Only the first checked row is handled, and the loop stops there. The rules are applied again
    // because the eye options above may have altered the situation since the newest measure was
    // checked.
    for (int i = 0; i < static_cast<int>(model_.rows.size()); ++i)
        if (model_.rows[static_cast<size_t>(i)].Checked) {
            lvwMeasurements->scrollToRow(i);
            lvwMeasurements->removeHighlight();
            ApplyCheckRules(i);
            break;
        }
    // A new measurement needs a group that may be written to and a unit code without error; either
    // obstacle alone keeps the button disabled.
    cmdNewMeasure->setEnabled(!GroupReadOnly() && !navigator_.unitCodeError());
    return any;
}

// Tab 1 is the history; any other index, including the -1 a tab widget gives when it has no tab,
// counts as the results page.
review::Page frmViewMeasurements::currentPage() const {
    return tbsGraph->currentIndex() == 1 ? review::Page::History : review::Page::Results;
}

review::ResultsView frmViewMeasurements::currentView() const { return results_->currentView(); }

review::ViewState frmViewMeasurements::viewState() const { return {currentPage(), currentView()}; }

int frmViewMeasurements::currentRow() const { return lvwMeasurements->currentRow(); }

// Gives -1 when no row is current or the row lies outside the model, so callers can look the id up
// again without a separate test.
int frmViewMeasurements::currentMeasureID() const {
    const int row = currentRow();
    return row >= 0 && row < static_cast<int>(model_.rows.size()) ? model_.rows[static_cast<size_t>(row)].MeasureID : -1;
}

void frmViewMeasurements::syncChecks() { lvwMeasurements->syncChecks(model_.rows); }

// The shared last step of every check. The rules may alter the rows, so the list is synchronised
// before the outcome is looked at, and a refused check shows its true state behind the warning. A
// refusal returns before the current row moves, which lets lvwMeasurements_RightButton() recognise
// it.
void frmViewMeasurements::ApplyCheckRules(int row) {
    const review::CheckOutcome outcome = review::ApplyCheckRules(model_.rows, row, viewState(), model_.OverlayList);
    syncChecks();
    if (outcome.refused) {
        prompts_.message(outcome.warning, app::MsgButtons::OK, app::MsgIcon::Exclamation);
        return;
    }
    lvwMeasurements->setCurrentRow(row, false);
    ShowMeasureDetails(row);
    lvwMeasurements->removeHighlight();
    if (model_.AutoScale) history_->cmdSizeScale_Click();
}

// Redraws the review first, then fills the details of one row. An unchecked row is not read at
// all: it gets an empty result and so takes the same clearing path as a measure that is gone.
void frmViewMeasurements::ShowMeasureDetails(int row) {
    const int told = RedrawReview();
    if (row < 0 || row >= static_cast<int>(model_.rows.size())) return;
    const review::ListRow r = model_.rows[static_cast<size_t>(row)];
    const auto read = r.Checked ? review::ReadMeasure(db_, r.MeasureID) : db::ReadResult<std::optional<review::StoredMeasure>>{};
    const std::optional<review::StoredMeasure>& m = read.value;
    if (!m) {
        // A measure that could not be read, or that is stored no more, shows
        // nothing, never the one before.
        ClearMeasureValues();
        // RedrawReview() returns what it has already told the user, so a second message for the
        // same trouble appears only when the redraw told nothing.
        if (told == 0) tellFailedRead(read.error);
    } else {
        history_->showMeasureValues(*m);
        showNotes(*m);
        if (currentPage() == review::Page::History) history_->markMeasure(*m);
        ShowSessionAverages(r.MeasureID, optIntelligent->isChecked(), {});
        ColourSessionRows(r.MeasureID);
    }
    // Notes are written only to a measure whose own notes are shown.
    setNoteButtons(m && !GroupReadOnly());
    status_.SetStatusText(MeasureList::dateText(r.MeasureDate), 3);
    status_.SetStatusText(r.Eye, 4);
}

// The order of this array fixes which box holds which note: medication 0, conditions 1, then the
// two notes. The tooltip repeats the text for notes longer than their box.
void frmViewMeasurements::showNotes(const review::StoredMeasure& m) {
    const QString notes[4] = {m.Meds, m.Conditions, m.Notes1, m.Notes2};
    for (size_t i = 0; i < 4; ++i) {
        txtAppointments[i]->setText(notes[i]);
        txtAppointments[i]->setToolTip(notes[i]);
    }
}

void frmViewMeasurements::setNoteButtons(bool enabled) {
    for (QPushButton* b : cmdEditAppointments) b->setEnabled(enabled);
}

// Checks a measure by id, as row numbers change with sorting. An id that is not in the list leaves
// everything as it was. Unlike a click it sets the check instead of toggling it, so calling it for
// a checked row is harmless.
void frmViewMeasurements::CheckMeasureByID(int measureId) {
    const int row = review::RowOfMeasure(model_.rows, measureId);
    if (row < 0) return;
    model_.rows[static_cast<size_t>(row)].Checked = true;
    syncChecks();
    ApplyCheckRules(row);
    lvwMeasurements->removeHighlight();
}

// Makes the last row current before the rules run, so it stays current even when they refuse the
// check; CheckMeasureByID() moves the current row only through ApplyCheckRules().
void frmViewMeasurements::CheckLastMeasure() {
    if (model_.rows.empty()) return;
    const int last = static_cast<int>(model_.rows.size()) - 1;
    lvwMeasurements->setCurrentRow(last, false);
    model_.rows.back().Checked = true;
    syncChecks();
    ApplyCheckRules(last);
    lvwMeasurements->removeHighlight();
}

// Finds the session of the measure, then the ids of that session. A failure of the first read is
// passed on inside the second result, so the one ok() test covers both, and a failure removes the
// colours instead of leaving those of another session.
void frmViewMeasurements::ColourSessionRows(int measureId) {
    const db::ReadResult<std::optional<QDateTime>> session = review::GetMeasureSessionDate(db_, measureId);
    const db::ReadResult<std::vector<std::int32_t>> ids =
        session.value ? review::SessionMeasureIDs(db_, model_.ViewPatientID, *session.value)
                      : db::ReadResult<std::vector<std::int32_t>>(session.failure());
    if (!ids.ok()) {
        ClearSessionColouring();
        return tellFailedRead(ids.error);
    }
    if (session.value) colourRowsOfMeasures(ids.value);
}

// Every row is set, to blue or to not blue, so the rows of the session shown before lose their
// colour without a separate clearing.
void frmViewMeasurements::colourRowsOfMeasures(const std::vector<std::int32_t>& measureIds) {
    const std::set<std::int32_t> inSession(measureIds.begin(), measureIds.end());
    for (int i = 0; i < static_cast<int>(model_.rows.size()); ++i)
        lvwMeasurements->setRowBlue(i, inSession.count(model_.rows[static_cast<size_t>(i)].MeasureID) > 0);
}

void frmViewMeasurements::ClearSessionColouring() {
    for (int i = 0; i < static_cast<int>(model_.rows.size()); ++i) lvwMeasurements->setRowBlue(i, false);
}

// Handles a click on a check box by toggling that row. In the waveform view the other rows are
// unchecked first, so at most this one is checked when the rules are applied; in the other views
// several checks can stand side by side.
void frmViewMeasurements::lvwMeasurements_ItemCheck(int row) {
    if (row < 0 || row >= static_cast<int>(model_.rows.size())) return;
    const bool waveform = currentPage() == review::Page::Results && currentView() == review::ResultsView::Waveform;
    review::ListRow& r = model_.rows[static_cast<size_t>(row)];
    r.Checked = !r.Checked;
    if (waveform)
        for (int i = 0; i < static_cast<int>(model_.rows.size()); ++i)
            if (i != row) model_.rows[static_cast<size_t>(i)].Checked = false;
    syncChecks();
    lvwMeasurements->removeHighlight();
    // The id is copied before the rules run, so the last line does not depend on the reference
    // into the rows after the redraw.
    const int id = r.MeasureID;
    ApplyCheckRules(row);
    if (waveform) waveformMeasureId_ = id;
}

// Handles a click on the row itself. In the waveform view all rows are cleared before the toggle,
// so the clicked row always ends up checked before the rules run, whereas a second click on its
// check box clears it.
void frmViewMeasurements::lvwMeasurements_ItemClick(int row) {
    if (row < 0 || row >= static_cast<int>(model_.rows.size())) return;
    const bool waveform = currentPage() == review::Page::Results && currentView() == review::ResultsView::Waveform;
    if (waveform) review::UncheckAllMeasures(model_.rows);
    review::ListRow& r = model_.rows[static_cast<size_t>(row)];
    r.Checked = !r.Checked;
    syncChecks();
    lvwMeasurements->removeHighlight();
    const int id = r.MeasureID;
    ApplyCheckRules(row);
    if (waveform) waveformMeasureId_ = id;
}

// The menu acts on the measure on the screen. A right click on another row
// shows that row first, as a click does, but never takes a check away: a
// checked row is only shown. When the rules refuse the row its menu stays down.
void frmViewMeasurements::lvwMeasurements_RightButton(int rowUnderPointer) {
    // A click below the rows gives a negative index and falls through to the menu of the current
    // row.
    if (rowUnderPointer >= 0 && rowUnderPointer != currentRow()) {
        if (model_.rows[static_cast<size_t>(rowUnderPointer)].Checked) ApplyCheckRules(rowUnderPointer);
        else lvwMeasurements_ItemClick(rowUnderPointer);
        // ApplyCheckRules() makes the row current only when it accepts it, so a current row that
        // differs here means a refusal.
        if (currentRow() != rowUnderPointer) return;
    }
    showMeasureMenu(QCursor::pos());
}

void frmViewMeasurements::lvwMeasurements_MenuKey() {
    if (currentRow() >= 0) showMeasureMenu(lvwMeasurements->rowMenuPoint(currentRow()));
}

// The Measure menu for the current row, its deletes enabled as the row allows.
void frmViewMeasurements::showMeasureMenu(const QPoint& at) {
    // The entries are set on every opening, because Best differs from row to row and the popup
    // keeps the state of the last one.
    const int row = currentRow();
    if (row < 0) return;
    const review::DeleteItems items = review::DeleteItemsFor(model_.rows[static_cast<size_t>(row)].Best, GroupReadOnly());
    m_frmPopup->item(QStringLiteral("mnuMeasureDelete"))->setEnabled(items.deleteMeasure);
    m_frmPopup->item(QStringLiteral("mnuMeasureDeleteSess"))->setEnabled(items.deleteSession);
    m_frmPopup->item(QStringLiteral("mnuMeasureDeleteBSV"))->setEnabled(items.deleteBest);
    m_frmPopup->ShowPopupMeasure(at);
}

// Sorts by column 1 or 2. Both share one direction flag, flipped on every click: after column 1
// was sorted descending, a click on column 2 sorts ascending.
void frmViewMeasurements::lvwMeasurements_ColumnClick(int column) {
    if (column != 1 && column != 2) return;
    sortDescending_ = !sortDescending_;
    // Row numbers mean nothing after the sort, so the current measure and the blue rows are
    // remembered by id and found again in the new order.
    const int current = currentMeasureID();
    std::set<std::int32_t> blue;
    for (int i = 0; i < static_cast<int>(model_.rows.size()); ++i)
        if (lvwMeasurements->rowBlue(i)) blue.insert(model_.rows[static_cast<size_t>(i)].MeasureID);
    model_.sortRows(column, sortDescending_);
    lvwMeasurements->setRows(model_.rows);
    for (int i = 0; i < static_cast<int>(model_.rows.size()); ++i)
        lvwMeasurements->setRowBlue(i, blue.count(model_.rows[static_cast<size_t>(i)].MeasureID) > 0);
    const int row = review::RowOfMeasure(model_.rows, current);
    if (row >= 0) lvwMeasurements->setCurrentRow(row, false);
}

// On a best row the key deletes the best signal value, on other rows the measure. A read-only
// group ignores the key, just as the menu disables its entries.
void frmViewMeasurements::lvwMeasurements_DeleteKey() {
    const int row = currentRow();
    if (GroupReadOnly() || row < 0) return;
    if (model_.rows[static_cast<size_t>(row)].Best) DeleteBestSignalValue();
    else DeleteMeasure();
}

// The pointer on a marker of the trend graph makes its row the list's current one.
void frmViewMeasurements::history_RowPointed(int row) {
    // The row must be a valid index into the model, as it is used unchecked. No check changes and
    // no details are read here; the measure's notes arrive separately through
    // history_MeasureReadOut().
    lvwMeasurements->setCurrentRow(row, true);
    status_.SetStatusText(MeasureList::dateText(model_.rows[static_cast<std::size_t>(row)].MeasureDate), 3);
    status_.SetStatusText(model_.rows[static_cast<std::size_t>(row)].Eye, 4);
}

// The rest of the read-out under the pointer: the measure's notes, its session's
// averages and rows, as the read-out cache holds them.
void frmViewMeasurements::history_MeasureReadOut(const review::StoredMeasure& m) {
    showNotes(m);
    // Both parts are fetched before either is shown, so a failure of one clears both and the
    // screen never mixes averages and colours of two sessions. When both fail, the error of the
    // averages is the one reported.
    const auto averages = model_.readouts.sessionAverages(m.SessionDate, optIntelligent->isChecked());
    const auto session = model_.readouts.sessionMeasures(m.SessionDate);
    if (!averages.ok() || !session.ok()) {
        ClearSessionAverages();
        ClearSessionColouring();
        return history_->readOutFailed(averages.ok() ? session.error : averages.error, m.MeasureID);
    }
    fillAverageLabels(averages.value);
    colourRowsOfMeasures(session.value);
}
