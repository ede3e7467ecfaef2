#pragma once

#include "database/engine/ReadResult.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace db { class Database; }

namespace patients {

// One row of the patient list as the query fetched it. A list holds every
// patient of a practice, so a row is kept small: the numbers and flags
// typed, the race and group texts shared by the rows that carry them, and
// the name and the two data fields in one piece of memory. A text that is
// null in the file reads as a null QString.
class PatientRow {
public:
    std::int32_t PatientID = 0;
    bool Sex = false;  // male; a null counts as female
    bool ReadOnly = false;
    std::optional<std::int32_t> ID;
    QDate BirthDate;  // the date alone; null when empty or not a date
    QString Race, Group;

    // The three texts as the file holds them (UTF-8); a null view is a null text.
    void setTexts(QByteArrayView name, QByteArrayView pf1, QByteArrayView pf2);
    QString Name() const { return part(0); }
    QString PF1() const { return part(1); }
    QString PF2() const { return part(2); }
    // The name without a copy, for sorting a whole list by it.
    QStringView nameView() const;

private:
    QString part(int index) const;
    QString texts_;
    std::array<int, 3> lengths_{-1, -1, -1};  // -1: null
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
// Read straight from the text (or the file's bytes): a list of many patients
// must not pay for a time zone lookup, nor for a copy of each part, per row.
QDate StoredDate(QStringView text);
QDate StoredDate(QByteArrayView text);

// The statement that defines the list of one group (AllGroupsId: every group
// that is not read-only) in one order; a single group's id is its one parameter.
QString PatientListStatement(int groupId, SortMode sortMode);
// The statement the list reads: the same rows in the order they were entered,
// which the file gives without sorting; the list then puts them in its order.
QString PatientListReadStatement(int groupId);

// The rows of a list, or the engine's error and none.
using PatientRows = db::ReadResult<std::vector<PatientRow>>;

// Reads the patients of one group (AllGroupsId: every group that is not
// read-only) in one order: the order of PatientListStatement, patients with
// the same key in the order they were entered. Patients without a matching
// race or group row are in no list. room: a list whose memory the rows may use
// again (what it held is dropped), as a list read again at once does.
PatientRows QueryPatientList(db::Database& db, int groupId, SortMode sortMode, std::vector<PatientRow> room = {});

}  // namespace patients
