#include "database/engine/Transaction.h"

#include "database/engine/Connection.h"
#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"

#include <sqlite3.h>

namespace db {

namespace {
int runSql(Connection& conn, const QString& sql) {
    if (!conn.handle) return err::ObjectClosed;
    const int rc = sqlite3_exec(conn.handle, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? 0 : JetErrorOf(conn.handle, rc);
}

// Keeps the engine's words for a failure where the caller reads them as the
// database's last error; a rollback that follows leaves them standing.
int recorded(Connection& conn, int rc) {
    if (rc != 0 && conn.handle) conn.noteFailure(rc, QString::fromUtf8(sqlite3_errmsg(conn.handle)));
    return rc;
}

// The reason when the engine gave the transaction up on its own (it rolled it
// all back after a full disk, say), 0 while it stands. What fails after that
// (the RELEASE of a savepoint that is gone) is no reason of its own.
int abandonment(Connection& conn) {
    if (conn.abandonedBy != 0) return conn.abandonedBy;
    if (!conn.handle || sqlite3_get_autocommit(conn.handle) == 0) return 0;
    conn.abandonedBy = conn.lastError != 0 ? conn.lastError : err::EngineFailure;
    conn.abandonedText = conn.lastError != 0 ? conn.lastErrorText : QStringLiteral("The engine ended the transaction.");
    return conn.abandonedBy;
}

QString savepointName(int depth) { return QStringLiteral("veltrano_%1").arg(depth); }
}  // namespace

Transaction::Transaction(Database& db) : conn_(db.connection()) {
    if (!conn_ || !conn_->handle) {
        error_ = err::ObjectClosed;
        return;
    }
    if (conn_->abandonedBy != 0) {  // inside a transaction that is gone
        error_ = conn_->abandonedBy;
        return;
    }
    depth_ = conn_->savepointDepth + 1;
    outermost_ = sqlite3_get_autocommit(conn_->handle) != 0;
    error_ = recorded(*conn_, runSql(*conn_, QStringLiteral("SAVEPOINT ") + savepointName(depth_)));
    if (error_ == 0) {
        open_ = true;
        conn_->savepointDepth = depth_;
    }
}

Transaction::~Transaction() { rollback(); }

int Transaction::commit() {
    if (!open_) return error_ != 0 ? error_ : err::ObjectClosed;
    int rc = abandonment(*conn_);
    if (rc == 0) rc = recorded(*conn_, runSql(*conn_, QStringLiteral("RELEASE ") + savepointName(depth_)));
    if (rc != 0) {
        if (conn_->abandonedBy != 0) {
            rc = conn_->abandonedBy;
            conn_->setError(rc, conn_->abandonedText);
        }
        rollback();
        return rc;
    }
    open_ = false;
    conn_->leaveSavepoint(depth_);
    return 0;
}

void Transaction::rollback() {
    if (!open_) return;
    open_ = false;
    if (!conn_->handle) return;
    const QString name = savepointName(depth_);
    if (conn_->abandonedBy != 0) {
        // Nothing of it is left to roll back.
    } else if (outermost_) {
        // Releasing a rolled-back savepoint would still commit an empty transaction
        // and touch the file's header.
        runSql(*conn_, QStringLiteral("ROLLBACK"));
    } else {
        runSql(*conn_, QStringLiteral("ROLLBACK TO ") + name);
        runSql(*conn_, QStringLiteral("RELEASE ") + name);
        ++conn_->rollbacks;  // the engine tells only a whole transaction's rollback
    }
    conn_->leaveSavepoint(depth_);
}

}  // namespace db
