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
    patient = ReadPatientHeader(db_, patientId);
    if (!patient.found) patient.GroupReadOnly = wasReadOnly;
    rows = ReadMeasureRows(db_, patientId, readError);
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
        if (first) FirstDate = r.MeasureDate.date();
        LastDate = r.MeasureDate.date();
        first = false;
    }
}

int ReviewModel::RebuildCheckedMeasures(CheckedView view) {
    std::vector<std::int32_t> ids = checkedIDs();
    const FileVersion version = CurrentFileVersion(db_);
    int failedNow = 0;
    if (!lastRebuild_ || lastRebuild_->ids != ids || lastRebuild_->view != view
        || lastRebuild_->selectDate != SelectDate || !version.unchangedSince(lastRebuild_->version)) {
        LastRebuild built{std::move(ids), view, SelectDate, version, {}, 0};
        const bool trend = view == CheckedView::Trend;
        std::vector<StoredMeasure> stored = ReadMeasures(db_, ViewPatientID, built.ids, !trend, built.error);
        built.measures.reserve(stored.size());
        for (const StoredMeasure& m : stored) {
            const bool marked = trend && SelectDate && m.SessionDate == *SelectDate;
            built.measures.push_back(SummaryOf(m, marked));
        }
        readouts.keep(std::move(stored), version);
        failedNow = built.error;
        lastRebuild_ = std::move(built);
    }
    CheckedMeasures = lastRebuild_->measures;
    checkedReadError = lastRebuild_->error;
    return failedNow;
}

void ReviewModel::RemoveFromCheckedCaches(std::int32_t measureId) {
    for (int i = 1; i <= OverlayList.Count(); ++i)
        if (OverlayList.List(i) == measureId) {
            OverlayList.Remove(i);
            return;
        }
}

void ReviewModel::removeRows(const std::vector<std::int32_t>& ids) {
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
    if (descending)
        std::stable_sort(rows.begin(), rows.end(), [&](const ListRow& a, const ListRow& b) { return key(b, a); });
    else
        std::stable_sort(rows.begin(), rows.end(), key);
}

}  // namespace review
