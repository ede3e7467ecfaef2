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

void saveEye(db::Database& db, MeasuringSession& session, const QString& eye, int patientId) {
    const auto readings = session.readingsOf(eye);
    const int best = BestReadingTag(readings);
    int n = 0;
    for (const auto& r : readings) {
        r->MeasureNumber = ++n;
        r->PatientID = patientId;
        r->BestWeighted = r->Tag == best;
        r->SessionDate = session.SessionDate;
        if (const int rc = SaveMeasure(db, *r); rc != 0) throw db::Error(rc, db.lastErrorText());
    }
    const db::SessionKey key{session.SessionDate, eye};
    db::WriteSessionAverages(db, {&key, 1});
}

// The reason the user is given: the engine's own words, or where it gave none
// what its number stands for.
SaveOutcome failure(int number, QString text) {
    if (text.isEmpty())
        text = number == db::err::DiskError
                   ? QStringLiteral("The database file could not be written; the disk may be full.")
                   : QStringLiteral("The database refused the change.");
    return {number, text};
}

}  // namespace

SaveOutcome SaveSession(db::Database& db, MeasuringSession& session, int patientId) {
    try {
        db::Transaction tx(db);
        if (tx.error() != 0) return failure(tx.error(), db.lastErrorText());
        saveEye(db, session, QStringLiteral("L"), patientId);
        saveEye(db, session, QStringLiteral("R"), patientId);
        if (const int rc = tx.commit(); rc != 0) return failure(rc, db.lastErrorText());
    } catch (const db::Error& e) {
        return failure(e.number(), QString::fromStdString(e.what()));
    }
    session.markSaved(patientId);
    return {};
}

}  // namespace session
