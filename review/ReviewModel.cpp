/*
 * Holds one patient's list of measures and turns the checked rows into the summaries that the
 * views draw. Loading a patient clears everything derived from the previous one and reads the
 * header before the rows. A rebuild then reads the checked measures, or reuses its last result
 * while the checks, the view and the file are unchanged, and passes what it read to the read-out
 * cache. Changing the list therefore has to go together with discarding or recomparing that last
 * result.
 */
#include "review/ReviewModel.h"

#include <algorithm>

namespace review {

bool ReviewModel::LoadMeasurements(std::int32_t patientId) {
    ViewPatientID = patientId;
    FirstDate = LastDate = QDate();
    AutoScale = false;
    clearCheckedMeasures();
    lastRebuild_.reset();
    readouts.reset(patientId);
    OverlayList.Clear();
    const bool wasReadOnly = patient.GroupReadOnly;
    const db::ReadResult<PatientHeader> header = ReadPatientHeader(db_, patientId);
    patient = header.value;
    // The assignment above replaced the whole header, so the earlier read-only state is carried
    // over when no patient was found.
    if (!patient.found) patient.GroupReadOnly = wasReadOnly;
    // No rows of a patient whose own row could not be read.
    db::ReadResult<ListRows> read = header.ok() ? ReadMeasureRows(db_, patientId) : db::ReadResult<ListRows>{};
    readError = header.ok() ? read.error : header.error;
    rows = std::move(read.value);
    return !rows.empty();
}

bool ReviewModel::anyChecked() const {
    return std::any_of(rows.begin(), rows.end(), [](const ListRow& r) { return r.Checked; });
}

int ReviewModel::checkedCount() const {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const ListRow& r) { return r.Checked; }));
}

std::vector<std::int32_t> ReviewModel::checkedIDs() const {
    std::vector<std::int32_t> ids;
    for (const auto& r : rows)
        if (r.Checked) ids.push_back(r.MeasureID);
    return ids;
}

void ReviewModel::RenewDates() {
    bool first = true;
    for (const auto& r : rows) {
        if (!r.Checked) continue;
        // Goes by position, not by the earliest date: in a list sorted newest first, FirstDate is
        // the later of the two.
        if (first) FirstDate = r.MeasureDate.date();
        LastDate = r.MeasureDate.date();
        first = false;
    }
}

int ReviewModel::RebuildCheckedMeasures(CheckedView view) {
    std::vector<std::int32_t> ids = checkedIDs();
    // Taken before the measures are read, so a change made during the read shows up as a newer
    // version at the next rebuild.
    const db::ReadResult<db::FileVersion> marked = db::CurrentFileVersion(db_);
    const db::FileVersion& version = marked.value;
    int failedNow = 0;
    // The order of the IDs counts as well, so re-sorting the list can cause a new read. This has
    // to be worked out before ids is moved away below.
    const bool sameChecks =
        lastRebuild_ && lastRebuild_->ids == ids && lastRebuild_->view == view && lastRebuild_->selectDate == SelectDate;
    // A failed read is never taken for the result: what failed (another program
    // holding the file for a moment) may pass without moving the file's mark.
    if (!sameChecks || lastRebuild_->error != 0 || !version.unchangedSince(lastRebuild_->version)) {
        LastRebuild built{std::move(ids), view, SelectDate, version, {}, 0};
        const bool trend = view == CheckedView::Trend;
        // A file whose mark cannot be read is not read further: nothing is drawn.
        db::ReadResult<std::vector<StoredMeasure>> read =
            marked.ok() ? ReadMeasures(db_, ViewPatientID, built.ids, !trend)
                        : db::ReadResult<std::vector<StoredMeasure>>(marked.failure());
        built.error = read.error;
        std::vector<StoredMeasure>& stored = read.value;
        built.measures.reserve(stored.size());
        for (const StoredMeasure& m : stored) {
            const bool marked = trend && SelectDate && m.SessionDate == *SelectDate;
            built.measures.push_back(SummaryOf(m, marked));
        }
        // Hands the measures over, so it must follow the loop that summarises them.
        readouts.keep(std::move(stored), version);
        // The failure the last rebuild of the same checks met was told then.
        const bool toldBefore = sameChecks && lastRebuild_->error == built.error;
        // If error 5 is met twice running for the same checks, the first call returns 5 and the
        // second 0; a different error after that is returned again.
        failedNow = toldBefore ? 0 : built.error;
        lastRebuild_ = std::move(built);
    }
    // Copied on reuse too, which refills the list after clearCheckedMeasures.
    CheckedMeasures = lastRebuild_->measures;
    checkedReadError = lastRebuild_->error;
    return failedNow;
}

void ReviewModel::RemoveFromCheckedCaches(std::int32_t measureId) {
    // The list counts from 1. The loop ends at the first match, since removal changes the count
    // and positions it runs over.
    for (int i = 1; i <= OverlayList.Count(); ++i)
        if (OverlayList.List(i) == measureId) {
            OverlayList.Remove(i);
            return;
        }
}

void ReviewModel::removeRows(const std::vector<std::int32_t>& ids) {
    // Needed because a removed row's measure may still be part of the remembered result.
    lastRebuild_.reset();
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const ListRow& r) {
                                  return std::find(ids.begin(), ids.end(), r.MeasureID) != ids.end();
                              }),
               rows.end());
}

void ReviewModel::sortRows(int column, bool descending) {
    auto key = [column](const ListRow& a, const ListRow& b) {
        return column == 2 ? a.Eye < b.Eye : a.MeasureDate < b.MeasureDate;
    };
    // Descending order swaps the arguments instead of reversing the sorted list, which would also
    // reverse rows with equal keys.
    if (descending)
        std::stable_sort(rows.begin(), rows.end(), [&](const ListRow& a, const ListRow& b) { return key(b, a); });
    else
        std::stable_sort(rows.begin(), rows.end(), key);
}

}  // namespace review
