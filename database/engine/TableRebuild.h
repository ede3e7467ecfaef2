#pragma once

#include <QString>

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

// Relations off while it lives (rows copied before their parents, tables
// dropped and made again, which would cascade), on again however the work ends.
// Outside a transaction only: the engine ignores the switch inside one.
class RelationsOff {
public:
    explicit RelationsOff(Database& db);
    ~RelationsOff();
    RelationsOff(const RelationsOff&) = delete;
    RelationsOff& operator=(const RelationsOff&) = delete;

private:
    Database& db_;
};

}  // namespace db
