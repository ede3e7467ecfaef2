/*
 * Reads and changes the group and race tables through one set of functions, with a TableSql record
 * supplying the statements for the chosen table. Typed names are meant to pass CheckLookupName
 * first, and LookupNameMessage words a refusal; the storing functions do not repeat that check. An
 * entry is removed by moving its patients to another entry and deleting it within one transaction.
 */
#include "options/LookupTables.h"

#include "database/engine/Database.h"
#include "database/engine/Statement.h"
#include "database/engine/Transaction.h"

namespace options {

namespace {

// The constant SQL of each table; only ids and names are bound.
struct TableSql {
    // Must return id, name and read-only flag in this order, because LoadLookupEntries reads them
    // by position.
    const char* select;
    const char* insert;
    const char* rename;
    // Binds the new id first and the old id second.
    const char* movePatients;
    const char* remove;
    // Compared with the upper-cased name, so a text with lower-case letters here would never
    // match.
    const char* hidden;  // the upper-case name that is never listed
};

const TableSql GroupsSql{
    "SELECT GroupID AS id, [Group] AS name, ReadOnly AS ro FROM Groups ORDER BY [Group]",
    "INSERT INTO Groups ([Group], ReadOnly) VALUES (?, 0)",
    "UPDATE Groups SET [Group] = ?, ReadOnly = 0 WHERE GroupID = ?",
    "UPDATE Patients SET GroupID = ? WHERE GroupID = ?",
    "DELETE FROM Groups WHERE GroupID = ?",
    "ALL"};
// The constant 0 AS ro fills the third column, so the loading loop needs no case for races.
const TableSql RacesSql{
    "SELECT RaceID AS id, Race AS name, 0 AS ro FROM Races ORDER BY Race",
    "INSERT INTO Races (Race) VALUES (?)",
    "UPDATE Races SET Race = ? WHERE RaceID = ?",
    "UPDATE Patients SET RaceID = ? WHERE RaceID = ?",
    "DELETE FROM Races WHERE RaceID = ?",
    "(UNKNOWN)"};

const TableSql& sqlOf(LookupTable table) { return table == LookupTable::Groups ? GroupsSql : RacesSql; }

// Trims before cutting, so leading blanks do not use up the 50 characters.
QString stored(const QString& name) { return name.trimmed().left(MaxNameLength); }

}  // namespace

std::vector<LookupEntry> LoadLookupEntries(db::Database& db, LookupTable table) {
    const TableSql& sql = sqlOf(table);
    std::vector<LookupEntry> entries;
    db::Statement st(db, QString::fromLatin1(sql.select));
    while (st.next()) {
        if (st.isNull(1)) continue;
        const QString name = st.text(1);
        if (name.toUpper() == QLatin1String(sql.hidden)) continue;
        entries.push_back({st.value(0).toInt(), name, st.value(2).toInt() != 0});
    }
    return entries;
}

std::optional<int> AddLookupEntry(db::Database& db, LookupTable table, const QString& name) {
    db::Statement st(db, QString::fromLatin1(sqlOf(table).insert));
    st.bind(1, stored(name));
    if (st.run() != 0) return std::nullopt;
    // Read straight after the insert, since another insert on this connection would replace the
    // id.
    return static_cast<int>(db.lastInsertId());
}

int RenameLookupEntry(db::Database& db, LookupTable table, int id, const QString& name) {
    db::Statement st(db, QString::fromLatin1(sqlOf(table).rename));
    st.bind(1, stored(name)).bind(2, id);
    return st.run();
}

int MoveAndDeleteLookupEntry(db::Database& db, LookupTable table, int fromId, int toId) {
    const TableSql& sql = sqlOf(table);
    // Each return before commit() leaves the work uncommitted, so a failed delete does not keep
    // the move that preceded it.
    db::Transaction transaction(db);
    if (transaction.error() != 0) return transaction.error();
    // Patients move first, so none still refers to the entry when it is deleted.
    db::Statement move(db, QString::fromLatin1(sql.movePatients));
    move.bind(1, toId).bind(2, fromId);
    if (const int rc = move.run(); rc != 0) return rc;
    db::Statement remove(db, QString::fromLatin1(sql.remove));
    remove.bind(1, fromId);
    if (const int rc = remove.run(); rc != 0) return rc;
    return transaction.commit();
}

bool IsGroupReadOnly(db::Database& db, int groupId) {
    db::Statement st(db, QStringLiteral("SELECT ReadOnly FROM Groups WHERE GroupID = ?"));
    st.bind(1, groupId);
    return st.next() && st.value(0).toInt() != 0;
}

NameVerdict CheckLookupName(LookupTable table, const QString& name, const std::vector<QString>& names, int skip) {
    if (table == LookupTable::Groups && name.toUpper() == QLatin1String("ALL")) return NameVerdict::Invalid;
    // The index is compared with skip, so -1 matches no row and every name is checked. With
    // "Staff" in row 2, "STAFF" is a duplicate unless skip is 2.
    for (int row = 0; row < static_cast<int>(names.size()); ++row)
        if (row != skip && names[row].compare(name, Qt::CaseInsensitive) == 0) return NameVerdict::Duplicate;
    return NameVerdict::Accepted;
}

QString LookupNameMessage(LookupTable table, NameVerdict verdict, bool editing, const QString& name) {
    const QString second = table == LookupTable::Groups ? QStringLiteral("Choose another group name.")
                                                        : QStringLiteral("Choose another race name.");
    QString first;
    // The verdict is not looked at for races, because CheckLookupName returns Invalid only for
    // groups.
    if (table == LookupTable::Races) first = QStringLiteral("The race named \"%1\" already exists.").arg(name);
    else if (verdict == NameVerdict::Invalid)
        first = editing ? QStringLiteral("Invalid group name") : QStringLiteral("Invalid group name.");
    else if (editing) first = QStringLiteral("The group name \"%1\" already exists.").arg(name);
    else first = QStringLiteral("The group named \"%1\" already exists.").arg(name);
    return first + QStringLiteral("\r\n") + second;
}

}  // namespace options
