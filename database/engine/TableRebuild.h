#pragma once

#include <QString>
#include <QVariant>
#include <QStringList>

namespace db {

class Database;
struct FieldDef;
struct TableDef;

// Gives an existing table a new definition where SQLite cannot alter it in place
// (a relation, a rule on an existing field): a new table, the rows copied by
// field name, the old one dropped, the new one renamed, its key counter kept and
// the relations checked, all in one transaction. Fields of the old table that the
// definition lacks are dropped; fields it adds get their defaults. Throws
// db::Error (and changes nothing) when a row breaks a relation or a rule.
//
// Outside a transaction the relations are switched off around the work, so that
// dropping a primary table cannot cascade. Inside one it refuses to rebuild a
// table that other tables refer to while relations are enforced.
void RebuildTable(Database& db, const TableDef& target);

// Throws db::Error when a row of the table breaks one of its relations.
void CheckRelationsOf(Database& db, const QString& table);

// What a rebuild copies into a field from the old row's value (SQL): a yes/no
// field is never empty in the new table, so an empty one reads as no.
QString CopiedValueSql(const FieldDef& field, const QString& oldValue);

// The same rebuild in steps, for a caller that fills the new table itself (with
// values of its own in the one copy of each row) inside its own transaction,
// relations switched off: the constructor makes the new table under newName(),
// replaceOld() drops the old table and gives the new one its name, indexes and
// key counter, checkRelations() throws db::Error when a row breaks a relation.
class TableRebuild {
public:
    TableRebuild(Database& db, const TableDef& target);
    TableRebuild(const TableRebuild&) = delete;
    TableRebuild& operator=(const TableRebuild&) = delete;

    QString newName() const { return temporary_; }
    void replaceOld();
    void checkRelations();

private:
    Database& db_;
    QString name_;
    QString temporary_;
    QVariant counter_;
    QStringList indexes_;
};

}  // namespace db
