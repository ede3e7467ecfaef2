/*
 * Wraps a prepared SQLite statement whose first failure sticks. The constructor prepares the SQL
 * and enters the object in its connection's statements; bind fills the parameters, next moves from
 * row to row, and the column readers look at the row it stopped on. Once error_ is set, bind and
 * next do nothing, so a chain of calls needs just one check at its end. done_ marks that no
 * current row is left, and reset clears it for another run.
 */
#include "database/engine/Statement.h"

#include "database/engine/Connection.h"
#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"
#include "database/engine/SchemaSql.h"
#include "database/engine/Values.h"

#include <sqlite3.h>

namespace db {

Statement::Statement(Database& db, const QString& sql) : Statement(db.connection(), sql) {}

Statement::Statement(std::shared_ptr<Connection> conn, const QString& sql) : conn_(std::move(conn)) {
    if (!conn_ || !conn_->handle) {
        error_ = err::ObjectClosed;
        errorText_ = QStringLiteral("The database is closed.");
        return;
    }
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(conn_->handle, text.constData(), static_cast<int>(text.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        fail(rc);
        return;
    }
    conn_->statements.insert(this);
}

Statement::~Statement() { finalize(); }

// Nulling stmt_ lets the destructor call this again after an earlier finalize without releasing
// the handle twice. A later next then finds no statement and reports a failure.
void Statement::finalize() {
    if (stmt_) sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    if (conn_) conn_->statements.erase(this);
}

// Keeps the first failure, since later ones are mostly its consequences. Call it straight after
// the failing SQLite call: sqlite3_errmsg describes the connection's most recent one. On a closed
// connection rc is ignored and the error is ObjectClosed.
void Statement::fail(int rc) {
    if (error_ != 0) return;
    if (!conn_ || !conn_->handle) {
        error_ = err::ObjectClosed;
        errorText_ = QStringLiteral("The database is closed.");
    } else {
        error_ = JetErrorOf(conn_->handle, rc);
        errorText_ = QString::fromUtf8(sqlite3_errmsg(conn_->handle));
        conn_->noteFailure(error_, errorText_);
    }
}

Statement& Statement::bind(int index, const QVariant& value) {
    if (error_ != 0) return *this;
    if (!stmt_) {
        fail(SQLITE_MISUSE);
        return *this;
    }
    // False means a type without a mapping, an index outside the statement's parameters, or a
    // statement already stepped and not yet reset. The first of these leaves no message in SQLite,
    // so the error is set here and not through fail.
    if (!BindValue(stmt_, index, value)) {
        error_ = err::ValidationRule;
        errorText_ = QStringLiteral("Value %1 cannot be bound.").arg(index);
        conn_->setError(error_, errorText_);  // the connection's last error, as a failed step is
    }
    return *this;
}

Statement& Statement::bindAll(const QVariantList& values) {
    // The list counts from 0 and SQLite from 1: values[2] goes to ?3. After a value that fails,
    // the remaining binds return at once.
    for (int i = 0; i < values.size(); ++i) bind(i + 1, values[i]);
    return *this;
}

int Statement::run() {
    // Rows are stepped over and dropped. If preparing or binding failed earlier, next returns
    // false at once and that error is the result.
    while (next()) {
    }
    return error_;
}

bool Statement::next() {
    if (error_ != 0 || done_) return false;
    // SQL text that is empty or holds just a comment prepares without an error but yields no
    // statement, so it is caught here.
    if (!stmt_) {
        fail(SQLITE_MISUSE);
        return false;
    }
    if (conn_ && conn_->abandonedBy != 0 && !sqlite3_stmt_readonly(stmt_)) {
        // The transaction it belongs to is gone: run now, it would stand on its own.
        error_ = conn_->abandonedBy;
        errorText_ = conn_->abandonedText;
        conn_->setError(error_, errorText_);
        // A reset clears this state, but the next attempt is refused again for as long as the
        // connection's abandonedBy is set.
        done_ = true;
        return false;
    }
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    // Set on failure as well as at the end. Without it another next would step a finished
    // statement, which SQLite restarts by itself: an INSERT would add its row twice. Reaching the
    // end clears the connection's last error; stopping on a row leaves it alone.
    done_ = true;
    if (rc != SQLITE_DONE) fail(rc);
    else if (conn_) conn_->setError(0, {});
    return false;
}

// Makes a prepared statement usable again after its end, a failed step or a failed bind. One that
// never prepared keeps its error, as there is nothing to run.
void Statement::reset() {
    if (stmt_) sqlite3_reset(stmt_);
    done_ = false;
    if (stmt_) {
        error_ = 0;
        errorText_.clear();
    }
}

int Statement::columnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

QString Statement::columnName(int column) const {
    return stmt_ ? QString::fromUtf8(sqlite3_column_name(stmt_, column)) : QString();
}

// With duplicate names, as a join can give, the first column wins. The -1 for an absent name
// becomes a null QVariant in value.
int Statement::columnIndex(const QString& name) const {
    for (int i = 0; i < columnCount(); ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Statement::value(int column) const {
    if (!stmt_ || done_ || column < 0 || column >= columnCount()) return QVariant();
    return ReadColumn(stmt_, column, columnType(column));
}

QString Statement::columnTable(int column) const {
    const char* name = stmt_ ? sqlite3_column_table_name(stmt_, column) : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

QString Statement::columnOrigin(int column) const {
    const char* name = stmt_ ? sqlite3_column_origin_name(stmt_, column) : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

// The first call fills the cache for all columns, later ones just index it. An expression has no
// declared type: in SELECT Notes1, count(*) the second column gets 0, and ReadColumn then goes by
// how the value is stored.
int Statement::columnType(int column) const {
    if (!stmt_ || column < 0 || column >= columnCount()) return 0;
    if (columnTypes_.empty()) {
        for (int c = 0; c < columnCount(); ++c) {
            const char* declared = sqlite3_column_decltype(stmt_, c);
            columnTypes_.push_back(declared ? TypeCodeOf(QString::fromUtf8(declared)) : 0);
        }
    }
    return columnTypes_[static_cast<std::size_t>(column)];
}

QVariant Statement::value(const QString& name) const { return value(columnIndex(name)); }

QString Statement::text(int column) const {
    if (!stmt_ || done_ || column < 0 || column >= columnCount()) return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                             sqlite3_column_bytes(stmt_, column));
}

QByteArray Statement::bytes(int column) const { return bytesView(column).toByteArray(); }

// The bytes belong to SQLite, so the view must not outlive the current row. A number is converted
// to its text first: a stored 12 gives the two bytes "12".
QByteArrayView Statement::bytesView(int column) const {
    if (!stmt_ || done_ || column < 0 || column >= columnCount()) return {};
    return QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                          sqlite3_column_bytes(stmt_, column));
}

Statement::Storage Statement::storage(int column) const {
    if (!stmt_ || done_ || column < 0 || column >= columnCount()) return Storage::Null;
    // Ask for the storage before reading the value as another type: after a conversion SQLite no
    // longer defines what this call returns.
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER: return Storage::Integer;
    case SQLITE_FLOAT: return Storage::Real;
    case SQLITE_TEXT: return Storage::Text;
    case SQLITE_BLOB: return Storage::Blob;
    default: return Storage::Null;
    }
}

// Null, a missing column and a stored zero all give 0; isNull or storage tells a null from a zero.
qint64 Statement::integer(int column) const {
    if (!stmt_ || done_ || column < 0 || column >= columnCount()) return 0;
    return sqlite3_column_int64(stmt_, column);
}

double Statement::real(int column) const {
    if (!stmt_ || done_ || column < 0 || column >= columnCount()) return 0;
    return sqlite3_column_double(stmt_, column);
}

bool Statement::isNull(int column) const {
    return !stmt_ || done_ || sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

}  // namespace db
