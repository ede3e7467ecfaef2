#pragma once

#include <QString>
#include <QtGlobal>
#include <set>

struct sqlite3;

namespace db {

class Statement;

// The state an open file shares with the statements and recordsets made on it.
// Closing finalises every live statement, so nothing is left pointing into a
// closed connection.
struct Connection {
    Connection();
    // Unique in the run: a file opened again gets a new connection, so what was
    // read on the old one is never taken for current on the new one.
    const quint64 serial;
    sqlite3* handle = nullptr;
    QString path;
    int lastError = 0;
    QString lastErrorText;
    // Rollbacks on this connection, whole transactions and savepoints alike:
    // what a rollback takes back moves no change count, so it counts here.
    quint64 rollbacks = 0;
    int savepointDepth = 0;
    // The failure with which the engine gave up the open transaction on its
    // own (a full disk, an I/O error): until the transaction ends, it is the
    // reason of every commit and write in it.
    int abandonedBy = 0;
    QString abandonedText;
    std::set<Statement*> statements;

    ~Connection();
    // Takes the engine's handle of a file being opened; its rollbacks are counted from here.
    void attach(sqlite3* opened);
    void close();
    void setError(int number, const QString& text) { lastError = number; lastErrorText = text; }
    // After a failure: notes when it ended the transaction a Transaction keeps open.
    void noteFailure(int number, const QString& text);
    // Ends the transaction bookkeeping at depth (the outermost level forgets an abandonment).
    void leaveSavepoint(int depth);
};

// The engine's number for an SQLite failure on this connection (rc: the result
// code of the failed call).
int JetErrorOf(sqlite3* handle, int rc);

}  // namespace db
