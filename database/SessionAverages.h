#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace db {

class Database;
class Statement;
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

// The averages of each session, each mode's written exactly when that mode can
// be computed: an empty value in a counted row leaves that mode's fields as
// they are while the other mode's are written. The sessions given (a measuring
// session's two eyes) are written in one transaction, or a part of the
// caller's when one is open, so a kill leaves none of them half-written.
// Throws db::Error on the engine's failure with nothing of this call kept.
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
    QVariantList fieldValues() const { return {ws, iopcc, iopg, ch, crf}; }  // in the order WS, IOPCC, IOPG, CH, CRF
};

// The averages of a session, each mode's where that mode can be computed, and
// the best row (the first marked) that carries them.
struct SessionAveragesResult {
    int measureId = 0;
    std::optional<AverageValues> intelligent, straight;
};

// What the two modes compute from a session's measures in stored order: a mode
// that meets an empty value in a counted row computes nothing, the other still
// does. Nothing when neither mode can be computed (no best row, a best row
// without WS).
std::optional<SessionAveragesResult> AveragesOfSession(const std::vector<SessionMeasure>& rows);

// Writes averages onto their best rows, its statements prepared once for each
// combination of modes: the IA_ fields where mode 1 was computed, the SA_
// fields where mode 0 was. The leading fields (a row's scores, say) are set in
// the same statement, ahead of the averages. Throws db::Error.
class AverageUpdates {
public:
    explicit AverageUpdates(Database& db, const QStringList& leading = {});
    ~AverageUpdates();
    AverageUpdates(const AverageUpdates&) = delete;
    AverageUpdates& operator=(const AverageUpdates&) = delete;

    void run(const SessionAveragesResult& averages, const QVariantList& leadingValues = {});

private:
    Database& db_;
    QStringList leading_;
    std::array<std::unique_ptr<Statement>, 3> statements_;  // intelligent, straight, both
};

// The same for many sessions one after another with its statements prepared once
// (the upgrade's pass over every best row). Each write() is one statement, so it
// stands or falls whole; a failure throws db::Error and leaves that session as it was.
// A session that neither mode can average is left as it is.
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
