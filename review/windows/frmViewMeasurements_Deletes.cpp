/*
 * Deletes the current measure, its session or its best signal value, and opens the signal window
 * on stored measures. A delete asks first, closes the measure's signal window and then changes the
 * database; only when that succeeds do the rows leave the model and the list, followed by a
 * redraw. The signal window steps through the checked rows by calling back into this window, which
 * moves the current row and opens the window again.
 */
#include "review/windows/frmViewMeasurements.h"

#include "core/Prompts.h"
#include "review/MeasureEdits.h"
#include "review/SignalStepping.h"
#include "review/windows/MeasureList.h"
#include "widgets/AppServices.h"
#include "widgets/Navigator.h"

bool frmViewMeasurements::confirmDelete(const QString& question) {
    return prompts_.message(question, app::MsgButtons::YesNo, app::MsgIcon::Question, 2) == app::MsgResult::Yes;
}

void frmViewMeasurements::reportDeleteFailure(const review::DeleteOutcome& outcome) {
    prompts_.message(QStringLiteral("The measurements could not be deleted (error %1). Nothing was changed.\n%2")
                         .arg(outcome.error)
                         .arg(outcome.errorText),
                     app::MsgButtons::OK, app::MsgIcon::Critical);
}

// A deleted measure is no longer the Waveform view's: that view then shows
// the newest, as when it never showed one.
void frmViewMeasurements::removeDeletedRows(const std::vector<std::int32_t>& ids) {
    // Works by measure id and looks the row up each time, because a removal moves the later rows
    // up. With ids 7, 8 and 9 in rows 0 to 2, deleting 7 puts 9 in row 1.
    for (std::int32_t id : ids) {
        model_.RemoveFromCheckedCaches(id);
        if (id == waveformMeasureId_) waveformMeasureId_ = -1;
        const int row = review::RowOfMeasure(model_.rows, id);
        // A measure that has no row still had to leave the checked caches above.
        if (row < 0) continue;
        // Model and list share row numbers, so both must lose the same row together.
        model_.rows.erase(model_.rows.begin() + row);
        lvwMeasurements->removeRowAt(row);
    }
}

// The child window goes with the window: an empty frame must not stay behind.
void frmViewMeasurements::closeWhenEmpty() {
    if (model_.rows.empty()) app::UnloadOwnWindow(this);
}

void frmViewMeasurements::DeleteMeasure() {
    const int id = currentMeasureID();
    // A negative id means there is no current row. A read-only group is turned away before the
    // question is asked.
    if (id < 0 || GroupReadOnly()) return;
    if (!confirmDelete(QStringLiteral("Are you sure you want to delete this measurement?"))) return;
    navigator_.closeSignalWindows(id);
    const review::DeleteOutcome outcome = review::DeleteMeasure(db_, model_.ViewPatientID, id);
    if (outcome.error != 0) return reportDeleteFailure(outcome);
    // Nothing matched in the database, so the rows stay as they are.
    if (!outcome.found) return;
    removeDeletedRows(outcome.deleted);
    ShowSessionAverages(-1, optIntelligent->isChecked(), outcome.sessionDate);
    RedrawReview();
    ClearMeasureValues();
}

void frmViewMeasurements::DeleteSession() {
    const int id = currentMeasureID();
    if (id >= 0 && !GroupReadOnly() && confirmDelete(QStringLiteral("Are you sure you want to delete this session?"))) {
        navigator_.closeSignalWindows(id);
        const review::DeleteOutcome outcome = review::DeleteSession(db_, model_.ViewPatientID, id);
        if (outcome.error != 0) return reportDeleteFailure(outcome);
        if (!outcome.found) return;
        // Which other measures belonged to the session is known only from the outcome, so their
        // signal windows close after the delete.
        for (std::int32_t deleted : outcome.deleted) navigator_.closeSignalWindows(deleted);
        removeDeletedRows(outcome.deleted);
        RedrawReview();
        ClearMeasureValues();
    }
    // Also reached when the question was declined, but it acts only on an empty list. It stays
    // last because it may close this window.
    closeWhenEmpty();
}

void frmViewMeasurements::DeleteBestSignalValue() {
    const int id = currentMeasureID();
    if (id >= 0 && !GroupReadOnly() &&
        confirmDelete(QStringLiteral(
            "Are you sure you want to delete the best signal value from this session and promote the next best?"))) {
        navigator_.closeSignalWindows(id);
        const review::DeleteOutcome outcome = review::DeleteBestSignalValue(db_, model_.ViewPatientID, id);
        if (outcome.error != 0) return reportDeleteFailure(outcome);
        if (!outcome.found) return;
        removeDeletedRows(outcome.deleted);
        // 0 means that no measure took the deleted one's place.
        if (outcome.promoted != 0) {
            // Looked up after the removal, since the row numbers have shifted by then.
            const int row = review::RowOfMeasure(model_.rows, outcome.promoted);
            if (row >= 0) {
                // The rows are not read again, so the flag in the model and the bold type in the
                // list are set by hand, together.
                model_.rows[static_cast<std::size_t>(row)].Best = true;
                lvwMeasurements->setRowBold(row, true);
            }
            ShowSessionAverages(outcome.promoted, optIntelligent->isChecked(), {});
        }
        RedrawReview();
        ClearMeasureValues();
    }
    closeWhenEmpty();
}

void frmViewMeasurements::OpenSignalWindow(int graphMode) {
    const int row = currentRow();
    if (row < 0) return;
    // The opened measure counts as checked. This and the check rules come before the stepping
    // buttons are worked out, because those depend on the checked rows.
    model_.rows[static_cast<std::size_t>(row)].Checked = true;
    syncChecks();
    ApplyCheckRules(row);
    const review::SteppingButtons buttons = review::SteppingButtonsFor(model_.rows, row);
    widgets::StoredSignalRequest request;
    request.measureId = model_.rows[static_cast<std::size_t>(row)].MeasureID;
    request.graphMode = graphMode;
    request.readOnly = GroupReadOnly();
    request.prevEnabled = buttons.prevEnabled;
    request.nextEnabled = buttons.nextEnabled;
    // Both callbacks hold this window, so they must not run once it is gone. unload() has the
    // navigator close signal windows for that reason.
    request.showPrev = [this](int mode) { ShowPrevSignal(mode); };
    request.showNext = [this](int mode) { ShowNextSignal(mode); };
    navigator_.showStoredSignal(request);
}

void frmViewMeasurements::ShowNextSignal(int mode) {
    const int start = currentRow();
    if (start < 0) return;
    const int row = review::NextCheckedRow(model_.rows, start);
    // OpenSignalWindow works on the current row, so the row moves first. It is used as an index
    // right away, so NextCheckedRow must return a valid row even when no further one is checked.
    lvwMeasurements->setCurrentRow(row, false);
    if (model_.rows[static_cast<std::size_t>(row)].Checked) OpenSignalWindow(mode);
}

void frmViewMeasurements::ShowPrevSignal(int mode) {
    const int start = currentRow();
    if (start < 0) return;
    const int row = review::PrevCheckedRow(model_.rows, start);
    lvwMeasurements->setCurrentRow(row, false);
    // If the row reached is unchecked, the current row has moved but no signal window opens for
    // it.
    if (model_.rows[static_cast<std::size_t>(row)].Checked) OpenSignalWindow(mode);
}
