#pragma once

#include <QString>

namespace db {

class Database;

// Whether the database has a table, or a table has a field, of that name in any
// letter case. Every failure (a closed database, a missing table) gives false.
bool TableExists(Database& db, const QString& tableName);
bool FieldExists(Database& db, const QString& tableName, const QString& fieldName);

}  // namespace db
