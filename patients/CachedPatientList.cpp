#include "patients/CachedPatientList.h"

namespace patients {

void CachedPatientList::clear() {
    rows_.clear();
    rows_.shrink_to_fit();
    fetchedAt_ = {};
}

int CachedPatientList::fetch(db::Database& db, int groupId, SortMode sortMode) {
    // The mark is read before the rows: a change that lands in between moves
    // the next mark, so it is never taken for seen. A mark that cannot be read
    // is never unchanged, so the rows are read afresh and tell the failure.
    const db::FileVersion now = db::CurrentFileVersion(db).value;
    if (!rows_.empty() && groupId == groupId_ && sortMode == sortMode_ && now.unchangedSince(fetchedAt_)) return 0;
    PatientRows read = QueryPatientList(db, groupId, sortMode, std::move(rows_));
    rows_ = std::move(read.value);
    groupId_ = groupId;
    sortMode_ = sortMode;
    fetchedAt_ = read.ok() ? now : db::FileVersion{};
    return read.error;
}

}  // namespace patients
