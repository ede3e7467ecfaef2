/*
 * Converts between QVariant and SQLite's storage in both directions. On the way in BindValue goes
 * by the type the variant holds, and ToStorage can first shape a value to its field's type. On the
 * way out ReadColumn goes by the field's type code, and by the storage class when the code does
 * not settle it. Dates pass through IsoDateTime and ParseIsoDateTime, so equal moments to the
 * second give equal text.
 */
#include "database/engine/Values.h"

#include "database/engine/Definitions.h"

#include "core/StoredDateText.h"

#include <sqlite3.h>

namespace db {

namespace {
const QString kIsoFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// A date becomes midnight: 5 March 2024 is stored as "2024-03-05 00:00:00", and the text
// "2024-03-05" ends up the same. Text that does not parse as a date is returned unchanged, not
// dropped.
QVariant storageOfDate(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate) return IsoDateTime(QDateTime(value.toDate(), QTime(0, 0)));
    if (value.typeId() == QMetaType::QDateTime) return IsoDateTime(value.toDateTime());
    const QDateTime parsed = ParseIsoDateTime(value.toString());
    return parsed.isValid() ? QVariant(IsoDateTime(parsed)) : value;
}

// The stored form "yyyy-MM-dd HH:mm:ss" read by hand: Qt's format parser takes
// some forty microseconds a date, which thousands of rows a window reads make
// felt. Invalid when the text is not plainly in that form or the local time
// does not exist as written; the format parser then decides.
QDateTime quickIsoDateTime(const QString& text) {
    const auto parts = app::StoredDateTimeParts(text);
    if (!parts) return {};
    const auto& [date, time] = *parts;
    const QDateTime when(date, time);
    // Qt may shift a time that a clock change skips, such as 02:30, and still call the result
    // valid. Comparing both parts with the input catches that.
    return when.isValid() && when.date() == date && when.time() == time ? when : QDateTime();
}
}  // namespace

// Fractions of a second are cut off, not rounded: 10:15:30.900 is written as 10:15:30.
QString IsoDateTime(const QDateTime& when) { return when.toString(kIsoFormat); }

// Tries the quick reader, then the full format, then a date alone, which gives midnight. When all
// three fail the result is invalid, and callers test for that.
QDateTime ParseIsoDateTime(const QString& text) {
    if (const QDateTime quick = quickIsoDateTime(text); quick.isValid()) return quick;
    QDateTime parsed = QDateTime::fromString(text, kIsoFormat);
    if (!parsed.isValid()) parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return parsed;
}

QVariant Single(double value) { return QVariant(static_cast<float>(value)); }

// A null stays null for every type, so an empty yes/no value is not turned into 0 here. True
// becomes -1, the text "12" becomes 12 for a Long field, and an unlisted type code passes the
// value through.
QVariant ToStorage(const QVariant& value, int jetType) {
    if (value.isNull()) return QVariant();
    switch (jetType) {
    case jet::Boolean: return value.toBool() ? -1 : 0;
    case jet::Long: return static_cast<qint64>(value.toLongLong());
    case jet::Single: return Single(value.toDouble());
    case jet::Double: return value.toDouble();
    case jet::DateTime: return storageOfDate(value);
    case jet::Text:
    case jet::Memo: return value.toString();
    default: return value;
    }
}

bool BindValue(sqlite3_stmt* stmt, int index, const QVariant& value) {
    if (value.isNull()) return sqlite3_bind_null(stmt, index) == SQLITE_OK;
    int rc = SQLITE_OK;
    // Goes by the variant's own type, as the field is not known here: the text "12" is bound as
    // text, not as a number.
    switch (value.typeId()) {
    case QMetaType::Bool: rc = sqlite3_bind_int(stmt, index, value.toBool() ? -1 : 0); break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::ULongLong: rc = sqlite3_bind_int64(stmt, index, value.toLongLong()); break;
    // Widening a float to a double is exact, so the 32-bit rounding survives: 0.1 as a float is
    // stored as about 0.10000000149, and ReadColumn's cast gives the same float back.
    case QMetaType::Float: rc = sqlite3_bind_double(stmt, index, static_cast<double>(value.toFloat())); break;
    case QMetaType::Double: rc = sqlite3_bind_double(stmt, index, value.toDouble()); break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy. The local array is gone when this case
        // ends, long before the statement is stepped. The text cases below need it for the same
        // reason.
        rc = sqlite3_bind_blob64(stmt, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QByteArray text = storageOfDate(value).toString().toUtf8();
        rc = sqlite3_bind_text64(stmt, index, text.constData(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    case QMetaType::QString: {
        const QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text64(stmt, index, text.constData(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    // Nothing is bound for such a type; Statement::bind turns the false into a ValidationRule
    // error.
    default: return false;
    }
    return rc == SQLITE_OK;
}

QVariant ReadColumn(sqlite3_stmt* stmt, int column, int jetType) {
    // Read before any value is fetched, because a fetch may convert the column and leave its type
    // undefined. The last switch relies on this saved answer.
    const int storage = sqlite3_column_type(stmt, column);
    if (storage == SQLITE_NULL) return QVariant();
    switch (jetType) {
    // Any non-zero number is true, so 1 reads the same as the -1 that BindValue writes.
    case jet::Boolean: return sqlite3_column_int64(stmt, column) != 0;
    case jet::Long: return static_cast<int>(sqlite3_column_int64(stmt, column));
    case jet::Single: return static_cast<float>(sqlite3_column_double(stmt, column));
    case jet::Double: return sqlite3_column_double(stmt, column);
    default: break;
    }
    const auto text = [&] {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    };
    if (jetType == jet::DateTime) {
        const QDateTime when = ParseIsoDateTime(text());
        // Text that is no date comes back as a string, so the caller sees what is stored instead
        // of an empty value.
        return when.isValid() ? QVariant(when) : QVariant(text());
    }
    // A number stored in a text field is read as its text: 12 gives "12".
    if (jetType == jet::Text || jetType == jet::Memo) return text();
    // Reached for code 0, as an expression has, and for codes not handled above. A count(*)
    // therefore arrives as a 64-bit integer.
    switch (storage) {
    case SQLITE_INTEGER: return static_cast<qint64>(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT: return sqlite3_column_double(stmt, column);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                          sqlite3_column_bytes(stmt, column));
    default: return text();
    }
}

}  // namespace db
