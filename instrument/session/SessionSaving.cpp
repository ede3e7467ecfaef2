#include "instrument/session/SessionSaving.h"

#include "database/SessionAverages.h"
#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"
#include "database/engine/Transaction.h"
#include "instrument/session/MeasuringSession.h"

namespace session {

int BestReadingTag(const std::vector<std::shared_ptr<Reading>>& readings) {
    float best = -1.0f;
    int tag = 0;
    for (const auto& r : readings)
        if (r->WS > best) {
            best = r->WS;
            tag = r->Tag;
        }
    return tag;
}

namespace {

// One eye's readings as their rows are stored: numbered 1..n in the order
// taken, filed under the patient, the best one marked, dated with the session.
// Copies: the readings themselves take these values only once the whole
// session is stored, so that a failed save leaves the panel, the session
// printout and the live export as they were.
std::vector<Reading> rowsOfEye(const MeasuringSession& session, const QString& eye, int patientId) {
    const auto readings = session.readingsOf(eye);
    const int best = BestReadingTag(readings);
    std::vector<Reading> rows;
    rows.reserve(readings.size());
    for (const auto& r : readings) {
        Reading& row = rows.emplace_back(*r);
        row.MeasureNumber = static_cast<int>(rows.size());
        row.PatientID = patientId;
        row.BestWeighted = r->Tag == best;
        row.SessionDate = session.SessionDate;
    }
    return rows;
}

void saveEye(db::Database& db, const QDateTime& sessionDate, const QString& eye, const std::vector<Reading>& rows) {
    for (const Reading& row : rows)
        if (const int rc = SaveMeasure(db, row); rc != 0) throw db::Error(rc, db.lastErrorText());
    const db::SessionKey key{sessionDate, eye};
    db::WriteSessionAverages(db, {&key, 1});
}

// The stored readings carry what their rows hold.
void markStored(const MeasuringSession& session, const QString& eye, const std::vector<Reading>& rows) {
    const auto readings = session.readingsOf(eye);
    for (size_t i = 0; i < readings.size() && i < rows.size(); ++i) {
        readings[i]->MeasureNumber = rows[i].MeasureNumber;
        readings[i]->PatientID = rows[i].PatientID;
        readings[i]->BestWeighted = rows[i].BestWeighted;
        readings[i]->SessionDate = rows[i].SessionDate;
    }
}

SaveOutcome failure(int number, const QString& engineWords) { return {number, SaveFailureReason(number, engineWords)}; }

}  // namespace

QString SaveFailureReason(int number, const QString& engineWords) {
    if (!engineWords.isEmpty()) return engineWords;
    return number == db::err::DiskError
               ? QStringLiteral("The database file could not be written; the disk may be full.")
               : QStringLiteral("The database refused the change.");
}

SaveOutcome SaveSession(db::Database& db, MeasuringSession& session, int patientId) {
    const std::pair<QString, std::vector<Reading>> eyes[] = {
        {QStringLiteral("L"), rowsOfEye(session, QStringLiteral("L"), patientId)},
        {QStringLiteral("R"), rowsOfEye(session, QStringLiteral("R"), patientId)}};
    try {
        db::Transaction tx(db);
        if (tx.error() != 0) return failure(tx.error(), db.lastErrorText());
        for (const auto& [eye, rows] : eyes) saveEye(db, session.SessionDate, eye, rows);
        if (const int rc = tx.commit(); rc != 0) return failure(rc, db.lastErrorText());
    } catch (const db::Error& e) {
        return failure(e.number(), QString::fromStdString(e.what()));
    }
    for (const auto& [eye, rows] : eyes) markStored(session, eye, rows);
    session.markSaved(patientId);
    return {};
}

}  // namespace session
