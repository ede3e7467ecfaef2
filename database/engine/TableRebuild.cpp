/*
 * Replaces a table by building its successor under a temporary name, copying the rows and swapping
 * the two. RebuildTable first reads what dropping the old table would destroy, its key counter and
 * index SQL, then creates, copies, replaces and checks inside one Transaction. Failures travel as
 * exceptions, and leaving the function before the commit rolls everything back. Foreign key
 * enforcement is a setting of the connection that SQLite changes only outside a transaction, which
 * fixes the order of the steps.
 */
#include "database/engine/TableRebuild.h"

#include "database/engine/Database.h"
#include "database/engine/Definitions.h"
#include "database/engine/JetErrors.h"
#include "database/engine/SchemaSql.h"
#include "database/engine/Statement.h"
#include "database/engine/Transaction.h"

#include <QStringList>
#include <optional>
#include <sqlite3.h>

namespace db {

namespace {
// The reads below serve a rebuild, which ends at its first failure: each
// raises its failure rather than answer from a read that did not happen.
bool foreignKeysOn(Database& db) {
    Statement st(db, QStringLiteral("PRAGMA foreign_keys"));
    const bool on = st.next() && st.value(0).toInt() == 1;
    // next returns false both for no row and for a failure, so the error is checked before the
    // answer is used.
    ThrowOnFailure(db, st.error());
    return on;
}

// A table that refers only to itself does not count: the relation must come from another table.
bool isReferenced(Database& db, const QString& table) {
    for (const RelationDef& r : ValueOrThrow(db.Relations()))
        if (r.Table.compare(table, Qt::CaseInsensitive) == 0 && r.ForeignTable.compare(table, Qt::CaseInsensitive) != 0)
            return true;
    return false;
}

// A null result means the table has no row in sqlite_sequence, and replaceOld then leaves the
// counter alone.
QVariant keyCounter(Database& db, const QString& table) {
    Statement st(db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"));
    st.bind(1, table);
    const QVariant counter = st.next() ? st.value(0) : QVariant();
    ThrowOnFailure(db, st.error());
    return counter;
}

void copyRows(Database& db, const TableDef& target, const QString& temporary) {
    const TableDef old = ValueOrThrow(db.TableDefinition(target.Name));
    QStringList names, values;
    for (const FieldDef& f : target.Fields) {
        // A field that is new in the target stays out of both lists, so the INSERT gives it its
        // default. The lists grow together, which keeps each value opposite its column.
        if (!old.field(f.Name)) continue;
        names << QuoteName(f.Name);
        values << CopiedValueSql(f, QuoteName(f.Name));
    }
    if (!names.isEmpty())
        ThrowOnFailure(db, db.Execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                                 .arg(QuoteName(temporary), names.join(QStringLiteral(", ")),
                                      values.join(QStringLiteral(", ")), QuoteName(old.Name))));
}

// The SQL of the table's own indexes (the key's is part of the table): dropped
// with the old table, made again on the new one.
QStringList indexSql(Database& db, const QString& table) {
    Statement st(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                    "COLLATE NOCASE AND sql IS NOT NULL ORDER BY rowid"));
    st.bind(1, table);
    QStringList sql;
    while (st.next()) sql << st.value(0).toString();
    ThrowOnFailure(db, st.error());
    return sql;
}

// Drops the old table and gives the new one its name, indexes and key counter.
void replaceOld(Database& db, const QString& name, const QString& temporary, const QVariant& counter,
                const QStringList& indexes) {
    // The drop must come first: it frees the table's name for the rename and the index names,
    // which are unique across the schema, for the statements that follow.
    ThrowOnFailure(db, db.Execute(QStringLiteral("DROP TABLE ") + QuoteName(name)));
    ThrowOnFailure(db, db.Execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QuoteName(temporary), QuoteName(name))));
    for (const QString& sql : indexes) ThrowOnFailure(db, db.Execute(sql));
    // The copy sets the new counter no higher than the largest key copied. If the old counter
    // stood at 120 and the largest key left is 95, max restores 120 and the next key is 121, so
    // keys of deleted rows are not given out again.
    if (!counter.isNull())
        ThrowOnFailure(db, db.Execute(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
                             {counter, name}));
}
}  // namespace

// For a yes/no field and the old value x the SQL is coalesce(x, 0): null becomes 0 and -1 stays
// -1. Other types are copied as they are.
QString CopiedValueSql(const FieldDef& field, const QString& oldValue) {
    return field.Type == jet::Boolean ? QStringLiteral("coalesce(%1, 0)").arg(oldValue) : oldValue;
}

void CheckRelationsOf(Database& db, const QString& table) {
    // The check returns a row for each violation and works while enforcement is off, which is how
    // RebuildTable may call it. It examines the references this table's rows make.
    Statement broken(db, QStringLiteral("SELECT count(*) FROM pragma_foreign_key_check(?)"));
    broken.bind(1, table);
    if (broken.next() && broken.value(0).toLongLong() > 0)
        throw Error(err::RelatedRecordRequired, QStringLiteral("Rows of %1 break a relation.").arg(table));
}

RelationsOff::RelationsOff(Database& db) : db_(db) { db_.Execute(QStringLiteral("PRAGMA foreign_keys=OFF")); }
// Switches enforcement on whatever it was before, so RebuildTable creates this object only when it
// found enforcement on.
RelationsOff::~RelationsOff() { db_.Execute(QStringLiteral("PRAGMA foreign_keys=ON")); }

void RebuildTable(Database& db, const TableDef& target) {
    if (!db.isOpen()) throw Error(err::ObjectClosed, QStringLiteral("The database is closed."));
    // Autocommit is on exactly when no transaction is open.
    const bool outside = sqlite3_get_autocommit(db.handle()) != 0;
    const bool enforced = foreignKeysOn(db);
    if (enforced && !outside && isReferenced(db, target.Name))
        throw Error(err::ValidationRule, QStringLiteral("Table %1 is referred to; switch relations off first.").arg(target.Name));
    // Declared before tx so that it is destroyed after it: the transaction has ended by the time
    // the relations come back on, and inside one the switch would be ignored.
    std::optional<RelationsOff> off;
    if (enforced && outside) off.emplace(db);
    Transaction tx(db);
    ThrowOnFailure(db, tx.error());
    const QString temporary = QStringLiteral("veltrano_rebuild_") + target.Name;
    const QVariant counter = keyCounter(db, target.Name);
    const QStringList indexes = indexSql(db, target.Name);
    ThrowOnFailure(db, db.Execute(CreateTableSql(target, temporary)));
    copyRows(db, target, temporary);
    replaceOld(db, target.Name, temporary, counter, indexes);
    // Checked before the commit, so that a broken relation still rolls the whole rebuild back.
    CheckRelationsOf(db, target.Name);
    ThrowOnFailure(db, tx.commit());
}

}  // namespace db
