#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace db {

// How values travel between the program and the file. Dates are ISO text to the
// whole second (sessions are found by equality), Booleans -1 and 0, Singles the
// 32-bit rounding of what was given.

QString IsoDateTime(const QDateTime& when);          // "yyyy-MM-dd HH:mm:ss"
QDateTime ParseIsoDateTime(const QString& text);     // invalid when not in that form

// A value for a Single field: the nearest 32-bit number.
QVariant Single(double value);

// The value as the field of the given type stores it (type 0: unknown, as given).
QVariant ToStorage(const QVariant& value, int jetType);

// Binds one value: null, bool (-1/0), whole numbers, float and double, a date
// and time (ISO text), a date (midnight), text, bytes. False when the type has no
// mapping.
bool BindValue(sqlite3_stmt* stmt, int index, const QVariant& value);

// Reads a column and gives it the program's type for the field type: Boolean
// as bool, Long as int, Single as float, Double as double, Date/Time as a
// QDateTime, Text and Memo as QString; null as a null QVariant.
QVariant ReadColumn(sqlite3_stmt* stmt, int column, int jetType);

}  // namespace db
