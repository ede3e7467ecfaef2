#pragma once

namespace db {

class Database;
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

}  // namespace db
