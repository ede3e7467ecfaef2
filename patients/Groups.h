#pragma once

#include "database/engine/ReadResult.h"

#include <QString>
#include <vector>

namespace db { class Database; }

namespace patients {

// A named choice with the key of its row: a group (GroupID) or a race (RaceID).
struct NamedEntry {
    QString text;
    int id = 0;
};
// Entries read from the file, or the engine's error and none.
using NamedEntries = db::ReadResult<std::vector<NamedEntry>>;

// The pseudo-group "All" that every group list starts from.
inline const QString AllGroupsName = QStringLiteral("All");

// True for any letter case of "All": no real group may carry that name.
bool IsAllGroupName(const QString& name);

// The groups of the patient list's combo, ordered by name: every group with a
// name that is not some case of "All", read-only groups included. A failed read
// gives no entries and the engine's error.
NamedEntries ReadListGroups(db::Database& db);

// The groups a patient may join (the editor's box): as above, without empty
// names and read-only groups.
NamedEntries ReadEditorGroups(db::Database& db);

// Every race, ordered by name.
NamedEntries ReadRaces(db::Database& db);

// Adds a group that is not read-only, or a race, with the first 50 characters of
// the name. Returns 0 or the engine's number (nothing added).
int AddGroup(db::Database& db, const QString& name);
int AddRace(db::Database& db, const QString& name);

}  // namespace patients
