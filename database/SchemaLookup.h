#pragma once

#include "database/engine/ReadResult.h"

#include <QString>

namespace db {

class Database;

// Whether the database has a table, or a table has a field, of that name in any
// letter case; a missing table has no fields. A read that fails (a closed or
// damaged file) gives its error, never an answer.
ReadResult<bool> TableExists(Database& db, const QString& tableName);
ReadResult<bool> FieldExists(Database& db, const QString& tableName, const QString& fieldName);

}  // namespace db
