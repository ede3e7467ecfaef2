#pragma once

#include "database/engine/Definitions.h"
#include "database/engine/ReadResult.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

struct sqlite3;

namespace db {

class Recordset;
struct Connection;

// How a file is opened. Exclusive holds the file's lock until Close, so nobody
// else opens it meanwhile; Shared reads and writes beside other holders;
// ReadOnly reads beside other holders and never writes.
enum class OpenMode { Exclusive, Shared, ReadOnly };

// One open database file. Opening never creates a file (CreateNewDatabase does).
// An exclusive open holds the file's lock until Close, so a second holder gets
// 3051. Every connection enforces the relations (foreign keys on).
//
// Failures: open, Execute and the password change return the engine's error
// number (0 for success); the reads (OpenRecordset, the definition collections,
// whether the file carries a password) give a ReadResult that holds the error,
// so that no caller takes a failed read for rows. None of these throws. The
// definition writes (CreateTable, AppendField, CreateRelation) serve the upgrade
// and a new file, which end at their first failure: they throw db::Error.
// Anything used on a closed database fails with 3420, never a crash.
class Database {
public:
    Database();
    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;  // closes what this held
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file. password: the one the file may carry; a file
    // carrying another one gives 3031 and is left untouched.
    int open(const QString& path, OpenMode mode, const QString& password);
    // Makes a new, empty file and opens it exclusively; refuses a path where a
    // file exists (3204). The file is readable and writable by owner and group only.
    int create(const QString& path);
    // Makes a new database in an empty file that the caller made (and holds),
    // and opens it exclusively; refuses any other file (3204). On failure the
    // file is the caller's to remove.
    int createIn(const QString& emptyFile);
    void Close();
    bool isOpen() const;
    QString path() const;

    // One SQL statement with its values bound to the "?" in order.
    int Execute(const QString& sql, const QVariantList& params = {});
    ReadResult<Recordset> OpenRecordset(const QString& sql, const QVariantList& params = {});

    // The last failure's number and text (0 and "" after success).
    int lastError() const;
    QString lastErrorText() const;
    qint64 lastInsertId() const;
    int changes() const;  // rows the last statement changed

    // Table definitions: the user tables in the order the file holds them (the
    // engine's own sqlite_ tables left out; our MSys table kept, as the old
    // engine listed its system tables).
    ReadResult<QStringList> TableDefs() const;
    ReadResult<TableDef> TableDefinition(const QString& name) const;  // 3265 when absent
    void CreateTable(const TableDef& table);               // table, key and relations
    void AppendField(const QString& table, const FieldDef& field);
    ReadResult<std::vector<RelationDef>> Relations() const;
    // Appends a relation: its foreign table is rebuilt to hold the foreign key
    // (rows and column order kept). Throws when the rows break the relation.
    void CreateRelation(const RelationDef& relation);

    // Changes the file's password: oldPassword must be the one it carries ("" for
    // none). An empty new password removes it. Returns 0 or 3031.
    int NewPassword(const QString& oldPassword, const QString& newPassword);
    ReadResult<bool> carriesPassword() const;

    sqlite3* handle() const;
    const std::shared_ptr<Connection>& connection() const { return conn_; }

private:
    int startNew(const QString& path);  // opens the new, empty file at path exclusively

    std::shared_ptr<Connection> conn_;
};

// Throws db::Error with the engine's words when rc, a result of db, is not 0.
void ThrowOnFailure(Database& db, int rc);

// SQLite's quick check of the open file's pages: true when it finds the file
// whole, false when it finds damage; the error of the failure that stopped it.
ReadResult<bool> QuickCheck(Database& db);

}  // namespace db
