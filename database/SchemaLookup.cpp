#include "database/SchemaLookup.h"

#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"

namespace db {

bool TableExists(Database& db, const QString& tableName) {
    try {
        for (const QString& name : db.TableDefs())
            if (name.compare(tableName, Qt::CaseInsensitive) == 0) return true;
    } catch (const Error&) {
    }
    return false;
}

bool FieldExists(Database& db, const QString& tableName, const QString& fieldName) {
    try {
        return db.TableDefinition(tableName).field(fieldName) != nullptr;
    } catch (const Error&) {
        return false;
    }
}

}  // namespace db
