#pragma once

#include <QString>
#include <vector>

namespace db { class Database; }

namespace patients {

// A named choice with the key of its row: a group (GroupID) or a race (RaceID).
struct NamedEntry {
    QString text;
    int id = 0;
};

// The pseudo-group "All" that every group list starts from.
inline const QString AllGroupsName = QStringLiteral("All");

// True for any letter case of "All": no real group may carry that name.
bool IsAllGroupName(const QString& name);

// The groups of the patient list's combo, ordered by name: every group with a
// name that is not some case of "All", read-only groups included. Returns 0 or
// the engine's number (entries then empty).
int ReadListGroups(db::Database& db, std::vector<NamedEntry>& entries);

// The groups a patient may join (the editor's box): as above, without empty
// names and read-only groups.
int ReadEditorGroups(db::Database& db, std::vector<NamedEntry>& entries);

// Every race, ordered by name.
int ReadRaces(db::Database& db, std::vector<NamedEntry>& entries);

// Adds a group that is not read-only, or a race, with the first 50 characters of
// the name. Returns 0 or the engine's number (nothing added).
int AddGroup(db::Database& db, const QString& name);
int AddRace(db::Database& db, const QString& name);

}  // namespace patients
