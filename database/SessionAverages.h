#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <span>

namespace db {

class Database;
struct SessionStatements;

// The averages of one session (one SessionDate to the second, one Eye) written
// onto its best row. mode 1: the intelligent averages (IA_ fields) over the
// measures whose WS lies from the best WS minus one up to the best WS; mode 0:
// the straight averages (SA_ fields) over all of them. Callers run mode 1, then 0.
// A row without WS is outside the intelligent window but counts in the straight
// averages. Writes nothing when the session has no best row, no rows or none
// counted. Throws db::Error on the engine's failure or an empty value in a
// counted row (the best row always counts).
void CalculateSessionAverages(Database& db, const QDateTime& sessionDate, const QString& eye, int mode);

// One session of one eye.
struct SessionKey {
    QDateTime sessionDate;
    QString eye;
};

// Both averages of each session (mode 1 and mode 0 above) written together: a
// session never keeps its intelligent averages without its straight ones. The
// sessions given (a measuring session's two eyes) stand or fall together: one
// transaction, or a part of the caller's when one is open. Throws db::Error with
// nothing of this call kept.
void WriteSessionAverages(Database& db, std::span<const SessionKey> sessions);

// The same for many sessions one after another with its statements prepared once
// (the upgrade's pass over every best row). Each write() is one statement, so it
// stands or falls whole; a failure throws db::Error and leaves that session as it was.
class SessionAverageWriter {
public:
    explicit SessionAverageWriter(Database& db);
    ~SessionAverageWriter();
    SessionAverageWriter(const SessionAverageWriter&) = delete;
    SessionAverageWriter& operator=(const SessionAverageWriter&) = delete;

    void write(const QDateTime& sessionDate, const QString& eye);

private:
    std::unique_ptr<SessionStatements> st_;
};

}  // namespace db
