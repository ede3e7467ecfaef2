/*
 * Carries the parts of a database that an upgrade does not rebuild into a new file, by replaying
 * their stored SQL and copying their rows. The calls go in order: read the schema from the old
 * file, create tables, indexes and views in the new one, copy the rows, then create the triggers,
 * which would otherwise fire on the copied rows.
 */
#include "database/CarriedSchema.h"

#include "database/Schema.h"
#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"
#include "database/engine/SchemaSql.h"
#include "database/engine/Statement.h"

namespace db {

namespace {
void executeAll(Database& db, const QStringList& statements) {
    for (const QString& sql : statements) ThrowOnFailure(db, db.Execute(sql));
}

// SQLite reserves this prefix and refuses to create such names from SQL.
bool isEngines(const QString& name) { return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive); }

// SQLite makes this table only once a table with AUTOINCREMENT is created, so either file may lack
// it.
bool hasSequence(Database& db, const QString& schema) {
    Statement st(db, QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE name = 'sqlite_sequence'").arg(schema));
    return st.next();
}
}  // namespace

CarriedSchema CarriedSchemaOf(Database& db, const QString& rebuilt) {
    CarriedSchema schema;
    // Indexes behind UNIQUE and PRIMARY KEY have no SQL and come back with their table.
    Statement st(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM main.sqlite_master "
                                    "WHERE sql IS NOT NULL ORDER BY rowid"));
    while (st.next()) {
        const QString type = st.value(0).toString(), name = st.value(1).toString(), sql = st.value(3).toString();
        const bool ofRebuilt = st.value(2).toString().compare(rebuilt, Qt::CaseInsensitive) == 0;
        if (isEngines(name)) continue;
        if (type == QLatin1String("table") && !ofRebuilt) {
            schema.tables << name;
            schema.tableSql << sql;
        } else if (type == QLatin1String("index") && !(ofRebuilt && IsMeasuresIndex(name))) {
            schema.indexSql << sql;
        } else if (type == QLatin1String("view")) {
            schema.viewSql << sql;
        } else if (type == QLatin1String("trigger") && !ofRebuilt) {
            schema.triggerSql << sql;
        }
    }
    // The loop also ends when a step fails, so a partly read schema must be refused here.
    ThrowOnFailure(db, st.error());
    return schema;
}

void CreateCarriedSchema(Database& db, const CarriedSchema& schema) {
    executeAll(db, schema.tableSql);
    executeAll(db, schema.indexSql);
    executeAll(db, schema.viewSql);
}

void CopyCarriedRows(Database& db, const CarriedSchema& schema, const QString& attached) {
    // SELECT * matches columns by position, which holds because both tables come from the same
    // SQL.
    for (const QString& table : schema.tables)
        ThrowOnFailure(db, db.Execute(QStringLiteral("INSERT INTO %1.%2 SELECT * FROM main.%2").arg(attached, QuoteName(table))));
    if (!hasSequence(db, QStringLiteral("main")) || !hasSequence(db, attached)) return;
    // Copying rows has already put counters here, and sqlite_sequence has no unique key, so
    // without the delete tables would be listed twice.
    ThrowOnFailure(db, db.Execute(QStringLiteral("DELETE FROM %1.sqlite_sequence").arg(attached)));
    ThrowOnFailure(db, db.Execute(QStringLiteral("INSERT INTO %1.sqlite_sequence SELECT * FROM main.sqlite_sequence").arg(attached)));
}

void CreateCarriedTriggers(Database& db, const CarriedSchema& schema) { executeAll(db, schema.triggerSql); }

}  // namespace db
