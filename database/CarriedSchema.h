#pragma once

#include <QString>
#include <QStringList>

namespace db {

class Database;

// What the upgrade carries over unchanged from the old file into the file it
// builds: every table but the one it rebuilds and the engine's own, with their
// rows, the indexes (those of the rebuilt table that it does not make itself
// too), the views, and the triggers of the tables it carries (a table's
// triggers go with the table when it is rebuilt).
struct CarriedSchema {
    QStringList tables;
    QStringList tableSql, indexSql, viewSql, triggerSql;
};

// Read from the open old file; rebuilt: the table the caller makes itself.
// Throws db::Error.
CarriedSchema CarriedSchemaOf(Database& db, const QString& rebuilt);

// Makes the carried tables, indexes and views in a new, empty file. Throws db::Error.
void CreateCarriedSchema(Database& db, const CarriedSchema& schema);

// Copies the carried tables' rows and the key counters from the connection's
// main file into the attached file of that name. Part of the caller's
// transaction, relations off. Throws db::Error.
void CopyCarriedRows(Database& db, const CarriedSchema& schema, const QString& attached);

// Makes the carried triggers, once the rows are in. Throws db::Error.
void CreateCarriedTriggers(Database& db, const CarriedSchema& schema);

}  // namespace db
