#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace db { class Database; }

namespace options {

// The two lookup tables that classify patients: groups and races. Names reach
// the database only as bound values; every change that moves patients and
// removes an entry is one transaction.
enum class LookupTable { Groups, Races };

struct LookupEntry {
    int id = 0;
    QString name;
    bool readOnly = false;  // groups only
};

// Ordered by name, without the entries no one may pick: the group "All" and
// the race "(Unknown)" in any letter case, and names that are Null.
std::vector<LookupEntry> LoadLookupEntries(db::Database& db, LookupTable table);

// A new entry (the name's first 50 characters); its key, or nothing when the
// row could not be stored.
std::optional<int> AddLookupEntry(db::Database& db, LookupTable table, const QString& name);
// Renames an entry (a group also becomes writable); 0 or the engine's number.
int RenameLookupEntry(db::Database& db, LookupTable table, int id, const QString& name);
// Moves the patients of one entry to another and deletes the first, in one
// transaction; 0, or the engine's number with nothing changed.
int MoveAndDeleteLookupEntry(db::Database& db, LookupTable table, int fromId, int toId);
// A group's read-only flag; a missing row counts as writable.
bool IsGroupReadOnly(db::Database& db, int groupId);

inline constexpr int DefaultGroupId = 2;
inline constexpr int UnknownRaceId = 1;
inline constexpr int MaxNameLength = 50;

// The rules a typed name must pass before it is stored.
enum class NameVerdict { Accepted, Invalid, Duplicate };
// names: the listed names; `skip` is the row being edited that a group's edit
// leaves out of the comparison (-1 for none). "ALL" is refused for groups.
NameVerdict CheckLookupName(LookupTable table, const QString& name, const std::vector<QString>& names, int skip);
// The message of a refused name (title "Veltrano", button OK).
QString LookupNameMessage(LookupTable table, NameVerdict verdict, bool editing, const QString& name);

}  // namespace options
