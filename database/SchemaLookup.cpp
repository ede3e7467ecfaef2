/*
 * Answers from the engine's table list and definitions; false means absence only when the result's
 * error is 0.
 */
#include "database/SchemaLookup.h"

#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"

namespace db {

ReadResult<bool> TableExists(Database& db, const QString& tableName) {
    const ReadResult<QStringList> names = db.TableDefs();
    if (!names.ok()) return {false, names.error, names.errorText};
    return {names.value.contains(tableName, Qt::CaseInsensitive), 0, {}};
}

ReadResult<bool> FieldExists(Database& db, const QString& tableName, const QString& fieldName) {
    const ReadResult<TableDef> table = db.TableDefinition(tableName);
    // Tested before the general check, which would otherwise report a missing table as a failed
    // read.
    if (table.error == err::ItemNotFound) return {false, 0, {}};
    if (!table.ok()) return {false, table.error, table.errorText};
    return {table.value.field(fieldName) != nullptr, 0, {}};
}

}  // namespace db
