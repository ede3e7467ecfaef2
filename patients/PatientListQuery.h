#pragma once

#include <QVariant>
#include <vector>

namespace db { class Database; }

namespace patients {

// One row of the patient list as the query fetched it; every field may be null.
// BirthDate holds the date alone (a QDate).
struct PatientRow {
    QVariant PatientID, Name, ID, BirthDate, Sex, Race, Group, PF1, PF2, ReadOnly;
};

// The five orders of the list.
enum class SortMode : int {
    ByName = 0,
    ByBirthDate = 1,
    ByBirthDateDescending = 2,
    ByNumber = 3,
    ByNumberDescending = 4,
};

// The group id that stands for every group that is not read-only.
inline constexpr int AllGroupsId = 1;

// A stored date ("yyyy-MM-dd ...") as a QDate, null when empty or not a date.
// Read straight from the text: a list of many patients must not pay for a time
// zone lookup per row.
QVariant StoredDate(const QString& text);

// Reads the patients of one group (AllGroupsId: every group that is not read-only)
// in one order into rows, replacing what rows held. Patients without a matching
// race or group row are in no list. Returns 0, or the engine's number with rows
// left empty.
int QueryPatientList(db::Database& db, int groupId, SortMode sortMode, std::vector<PatientRow>& rows);

}  // namespace patients
