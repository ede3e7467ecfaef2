#pragma once

#include "database/engine/FileVersion.h"
#include "patients/PatientListQuery.h"

#include <vector>

namespace db { class Database; }

namespace patients {

// The patient list's rows as last fetched, kept for the whole run: the main
// window owns the one instance, hands it to the list window and empties it at
// shutdown after the list window has gone. Empty while nothing is cached.
class CachedPatientList {
public:
    bool isEmpty() const { return rows_.empty(); }
    void clear();
    const std::vector<PatientRow>& rows() const { return rows_; }

    // Fetches one group's patients in one order afresh, as each showing of the
    // list does so that changes by this or another program are seen. The rows
    // held are kept instead when they were fetched for the same group and
    // order and the file is provably unchanged since (no row written and no
    // rollback on this connection, no commit by another, no change of the
    // tables' layout, the same file open); a read
    // again uses the memory of the last list. Returns 0, or the engine's
    // number with the cache left empty.
    int fetch(db::Database& db, int groupId, SortMode sortMode);

private:
    std::vector<PatientRow> rows_;
    int groupId_ = 0;
    SortMode sortMode_ = SortMode::ByName;
    db::FileVersion fetchedAt_;
};

}  // namespace patients
