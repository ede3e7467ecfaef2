#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>
#include <span>
#include <vector>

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

// One measure of a session as the averages read it; an empty stored value is absent.
struct SessionMeasure {
    int measureId = 0;
    bool best = false;  // BestWeighted = -1
    std::optional<double> ws;
    std::optional<float> iopcc, iopg, ch, crf;
};

struct AverageValues {
    float ws = 0, iopcc = 0, iopg = 0, ch = 0, crf = 0;
};

// Both averages of a session and the best row (the first marked) that carries them.
struct SessionAveragesResult {
    int measureId = 0;
    AverageValues intelligent, straight;
};

// The ten values in the order IA_WS, IA_IOPCC, IA_IOPG, IA_CH, IA_CRF, SA_WS, ... SA_CRF.
QVariantList AverageFieldValues(const SessionAveragesResult& averages);

// What the two modes compute from a session's measures in stored order; nothing
// when the session has no best row. Throws db::Error where they would.
std::optional<SessionAveragesResult> AveragesOfSession(const std::vector<SessionMeasure>& rows);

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
    // Writes averages already computed onto their best row.
    void store(const SessionAveragesResult& averages);

private:
    std::unique_ptr<SessionStatements> st_;
};

}  // namespace db
