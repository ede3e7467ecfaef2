/*
 * Reads groups and races as pairs of text and key, and adds new ones. Both group lists come from
 * one query and are told apart by a filter run on each row. The order is the query's: rows are
 * left out in code but not moved.
 */
#include "patients/Groups.h"

#include "database/engine/Database.h"
#include "database/engine/Statement.h"

#include <functional>

namespace patients {

namespace {

constexpr int NameLength = 50;

enum class GroupFilter { ListCombo, Editor };

// sql must give the key as column 0 and the text as column 1; keep may look at further columns. An
// error while stepping ends the loop and is passed on by ResultOf.
NamedEntries readEntries(db::Database& db, const char* sql, const std::function<bool(const db::Statement&)>& keep) {
    std::vector<NamedEntry> entries;
    db::Statement st(db, QString::fromLatin1(sql));
    while (st.next())
        if (keep(st)) entries.push_back({st.value(1).toString(), st.value(0).toInt()});
    return db::ResultOf(st, std::move(entries));
}

NamedEntries readGroups(db::Database& db, GroupFilter filter) {
    // GROUP is an SQL keyword, so the column name stands in quotes.
    return readEntries(db, "SELECT GroupID, \"Group\", ReadOnly FROM Groups ORDER BY \"Group\"",
                       [filter](const db::Statement& st) {
                           if (st.isNull(1) || IsAllGroupName(st.text(1))) return false;
                           if (filter == GroupFilter::ListCombo) return true;
                           return !st.text(1).isEmpty() && !st.value(2).toBool();
                       });
}

}  // namespace

bool IsAllGroupName(const QString& name) { return name.toUpper() == QLatin1String("ALL"); }

NamedEntries ReadListGroups(db::Database& db) { return readGroups(db, GroupFilter::ListCombo); }

NamedEntries ReadEditorGroups(db::Database& db) { return readGroups(db, GroupFilter::Editor); }

NamedEntries ReadRaces(db::Database& db) {
    return readEntries(db, "SELECT RaceID, Race FROM Races ORDER BY Race",
                       [](const db::Statement&) { return true; });
}

// The name is cut without notice: of 60 characters the first 50 are stored.
int AddGroup(db::Database& db, const QString& name) {
    return db.Execute(QStringLiteral("INSERT INTO Groups (\"Group\", ReadOnly) VALUES (?, 0)"),
                      {name.left(NameLength)});
}

int AddRace(db::Database& db, const QString& name) {
    return db.Execute(QStringLiteral("INSERT INTO Races (Race) VALUES (?)"), {name.left(NameLength)});
}

}  // namespace patients
