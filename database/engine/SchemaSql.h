#pragma once

#include "database/engine/Definitions.h"

#include <QString>

namespace db {

// The SQL text of definitions. Names come from the program's own definitions or
// from the file's schema, never from a user; they are quoted all the same.

QString QuoteName(const QString& name);

// The declared column type that carries the engine's type code and size, and the
// way back: BOOLEAN 1, LONG (INTEGER for a key) 4, FLOAT 6, DOUBLE 7, DATETIME 8,
// VARCHAR(n) 10, LONGTEXT 12. Unknown types read as 0.
QString DeclaredType(const FieldDef& field);
int TypeCodeOf(const QString& declaredType);
int SizeOf(const QString& declaredType);

// One column definition, usable in CREATE TABLE and ALTER TABLE ... ADD COLUMN:
// type, key, default, Boolean rule, text size and zero-length rules, no-case collation.
QString ColumnSql(const FieldDef& field, bool primaryKey);

// The value a new row gets for the field when it is given none, as SQL: its
// default, false for a yes/no field without one, NULL for the others.
QString DefaultValueSql(const FieldDef& field);

// The zero-length rule as it appears in a table's SQL, to read it back.
QString ZeroLengthRuleSql(const QString& fieldName);

// CREATE TABLE for a definition, under another name when given (table rebuilds).
QString CreateTableSql(const TableDef& table, const QString& createAs = {});

// The foreign key clause of a relation held by its foreign table.
QString ForeignKeySql(const RelationDef& relation);

// The default value of a column as PRAGMA table_info gives it.
QVariant ParseDefault(const QString& defaultSql);

}  // namespace db
