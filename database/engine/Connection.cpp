/*
 * Keeps the bookkeeping of one SQLite connection and turns SQLite's result codes into err numbers.
 * A handle enters through attach and leaves through close, which first finalises the statements
 * listed on the connection. In between, noteFailure records the failure that ended an open
 * transaction, and leaveSavepoint clears that record once the outermost level ends.
 */
#include "database/engine/Connection.h"

#include "database/engine/JetErrors.h"
#include "database/engine/Statement.h"
#include "database/engine/StopAtEnd.h"

#include <sqlite3.h>

#include <atomic>

namespace db {

namespace {
// Atomic, so connections made on different threads still get distinct serials; the first one
// handed out is 1.
std::atomic<quint64> lastSerial{0};
}

Connection::Connection() : serial(++lastSerial) {}

Connection::~Connection() { close(); }

void Connection::attach(sqlite3* opened) {
    handle = opened;
    // The engine calls this on every rollback of a whole transaction, its own
    // after a failure included (a savepoint's is counted by whoever rolls it back).
    if (!handle) return;
    // SQLite keeps the bare pointer, so this object must stay at its address while the handle is
    // open.
    sqlite3_rollback_hook(handle, [](void* self) { ++static_cast<Connection*>(self)->rollbacks; }, this);
    WatchConnection(handle);
}

void Connection::close() {
    for (Statement* st : statements) {
        // With a statement left unfinalised, sqlite3_close_v2 would keep the connection alive
        // behind the scenes. The null below tells the Statement object, which is not owned here,
        // that its handle is gone.
        if (st->stmt_) sqlite3_finalize(st->stmt_);
        st->stmt_ = nullptr;
    }
    statements.clear();
    if (handle) {
        ForgetConnection(handle);
        sqlite3_close_v2(handle);
    }
    handle = nullptr;
    leaveSavepoint(1);
}

void Connection::noteFailure(int number, const QString& text) {
    setError(number, text);
    // A Transaction keeps the engine out of its autocommit mode; back in it, the
    // engine rolled the whole transaction back.
    if (savepointDepth > 0 && abandonedBy == 0 && handle && sqlite3_get_autocommit(handle) != 0) {
        // The first such failure stays the reason: later ones find abandonedBy set and change only
        // lastError.
        abandonedBy = number;
        abandonedText = text;
    }
}

// Takes the level that is ending: 2 leaves depth 1 and keeps the abandonment, 1 leaves 0 and
// clears it.
void Connection::leaveSavepoint(int depth) {
    savepointDepth = depth - 1;
    if (savepointDepth > 0) return;
    savepointDepth = 0;
    abandonedBy = 0;
    abandonedText.clear();
}

namespace {
int constraintError(int extended, const QString& message) {
    switch (extended) {
    case SQLITE_CONSTRAINT_FOREIGNKEY: return err::RelatedRecordRequired;
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_ROWID: return err::DuplicateKey;
    case SQLITE_CONSTRAINT_NOTNULL: return err::NullNotAllowed;
    case SQLITE_CONSTRAINT_CHECK:
        // SQLite puts the name of a named CHECK at the end of its message, so these endings must
        // match the constraint names in the schema.
        if (message.endsWith(QLatin1String(": zero length"))) return err::ZeroLength;
        if (message.endsWith(QLatin1String(": too long"))) return err::FieldTooSmall;
        return err::ValidationRule;
    default: return err::ValidationRule;
    }
}

int plainError(const QString& message) {
    if (message.startsWith(QLatin1String("no such table"))) return err::UnknownTable;
    if (message.startsWith(QLatin1String("no such column"))) return err::UnknownColumn;
    if (message.startsWith(QLatin1String("duplicate column name"))) return err::DuplicateField;
    // Searched anywhere, as the object's name comes before these words.
    if (message.contains(QLatin1String("already exists"))) return err::ObjectExists;
    return err::SyntaxError;
}
}  // namespace

int JetErrorOf(sqlite3* handle, int rc) {
    if (!handle) return err::ObjectClosed;
    const int extended = sqlite3_extended_errcode(handle);
    const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
    // The low byte is the primary code: 2067 (a UNIQUE failure) gives 19, SQLITE_CONSTRAINT.
    switch (rc & 0xff) {
    case SQLITE_OK: return 0;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return err::Locked;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN: return err::NoPermission;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return err::NotADatabase;
    case SQLITE_IOERR:
    case SQLITE_FULL: return err::DiskError;
    case SQLITE_INTERRUPT: return err::Interrupted;
    case SQLITE_CONSTRAINT: return constraintError(extended, message);
    case SQLITE_MISMATCH:
    case SQLITE_RANGE: return err::ValidationRule;
    case SQLITE_ERROR: return plainError(message);
    default: return err::EngineFailure;
    }
}

}  // namespace db
