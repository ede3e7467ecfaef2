#include "review/MeasureEdits.h"

#include "database/SessionAverages.h"
#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"
#include "database/engine/Statement.h"
#include "database/engine/Transaction.h"
#include "review/MeasureStore.h"

namespace review {

namespace {

// The note statements, one per field: the field name is ours, never a value.
const char* const NoteUpdates[4] = {
    "UPDATE Measures SET Meds = ? WHERE MeasureID = ?",
    "UPDATE Measures SET Conditions = ? WHERE MeasureID = ?",
    "UPDATE Measures SET Notes1 = ? WHERE MeasureID = ?",
    "UPDATE Measures SET Notes2 = ? WHERE MeasureID = ?",
};

int run(db::Database& db, const char* sql, const QVariantList& values) {
    db::Statement st(db, QString::fromLatin1(sql));
    st.bindAll(values);
    const int rc = st.run();
    if (rc != 0) throw db::Error(rc, st.errorText());
    return rc;
}

// Each mode where it can be computed: an empty value in a remaining measure
// leaves that mode's averages as they were and does not undo the delete.
void writeAverages(db::Database& db, const QDateTime& session, const QString& eye) {
    const db::SessionKey key{session, eye};
    db::WriteSessionAverages(db, {&key, 1});
}

// Runs the work of one delete in a transaction; a failure rolls every change
// back and is kept in the outcome.
template <typename Work>
DeleteOutcome inTransaction(db::Database& db, Work work) {
    DeleteOutcome out;
    db::Transaction tx(db);
    if (tx.error() != 0) {
        out.error = tx.error();
        out.errorText = db.lastErrorText();
        return out;
    }
    try {
        work(out);
        if (!out.found) return out;
        const int rc = tx.commit();
        if (rc != 0) throw db::Error(rc, db.lastErrorText());
    } catch (const db::Error& e) {
        tx.rollback();
        const bool found = out.found;
        out = DeleteOutcome{};
        out.found = found;
        out.error = e.number() != 0 ? e.number() : 3146;
        out.errorText = QString::fromStdString(e.what());
    }
    return out;
}

// The remaining measure of the eye with the highest WS above 0; ties go to
// the lowest key. 0 when none scores above 0.
std::int32_t nextBest(db::Database& db, std::int32_t patientId, const QDateTime& session, const QString& eye) {
    // "+PatientID": the session index, not every measure of the patient.
    db::Statement st(db, "SELECT MeasureID, QualityIndex FROM Measures WHERE +PatientID = ? AND Eye = ? "
                         "AND SessionDate = ? ORDER BY MeasureID");
    st.bind(1, patientId).bind(2, eye).bind(3, session);
    std::int32_t candidate = 0;
    double best = 0;
    while (st.next()) {
        if (st.isNull(1)) continue;
        const double ws = st.value(1).toDouble();
        if (ws > best) {
            best = ws;
            candidate = st.value(0).toInt();
        }
    }
    if (st.error() != 0) throw db::Error(st.error(), st.errorText());
    return candidate;
}

// A read that fails ends the delete like a failed write: a measure that
// could not be read is not "not stored".
bool findMeasure(db::Database& db, std::int32_t patientId, std::int32_t measureId, DeleteOutcome& out) {
    db::Statement st(db, "SELECT SessionDate, Eye FROM Measures WHERE MeasureID = ? AND PatientID = ?");
    st.bind(1, measureId).bind(2, patientId);
    if (!st.next()) {
        if (st.error() != 0) throw db::Error(st.error(), st.errorText());
        return out.found = false;
    }
    out.sessionDate = st.value(0).toDateTime();
    out.eye = st.value(1).toString();
    return out.found = true;
}

}  // namespace

int WriteMeasureNotes(db::Database& db, int field, const std::vector<std::int32_t>& ids, const QString& text) {
    if (field < 0 || field > 3) return 0;
    const QString note = text.left(MaxNoteLength);
    db::Transaction tx(db);
    if (tx.error() != 0) return tx.error();
    try {
        for (std::int32_t id : ids) run(db, NoteUpdates[field], {note, id});
    } catch (const db::Error& e) {
        tx.rollback();
        return e.number() != 0 ? e.number() : 3146;
    }
    return tx.commit();
}

DeleteOutcome DeleteMeasure(db::Database& db, std::int32_t patientId, std::int32_t measureId) {
    return inTransaction(db, [&](DeleteOutcome& out) {
        if (!findMeasure(db, patientId, measureId, out)) return;
        run(db, "DELETE FROM Measures WHERE MeasureID = ?", {measureId});
        out.deleted.push_back(measureId);
        writeAverages(db, out.sessionDate, out.eye);
    });
}

DeleteOutcome DeleteSession(db::Database& db, std::int32_t patientId, std::int32_t measureId) {
    return inTransaction(db, [&](DeleteOutcome& out) {
        if (!findMeasure(db, patientId, measureId, out)) return;
        db::ReadResult<std::vector<std::int32_t>> session = SessionMeasureIDs(db, patientId, out.sessionDate);
        if (!session.ok()) throw db::Error(session.error, session.errorText);
        out.deleted = std::move(session.value);
        run(db, "DELETE FROM Measures WHERE PatientID = ? AND SessionDate = ?", {patientId, out.sessionDate});
    });
}

DeleteOutcome DeleteBestSignalValue(db::Database& db, std::int32_t patientId, std::int32_t measureId) {
    return inTransaction(db, [&](DeleteOutcome& out) {
        if (!findMeasure(db, patientId, measureId, out)) return;
        run(db, "DELETE FROM Measures WHERE MeasureID = ?", {measureId});
        out.deleted.push_back(measureId);
        out.promoted = nextBest(db, patientId, out.sessionDate, out.eye);
        if (out.promoted == 0) return;
        run(db, "UPDATE Measures SET BestWeighted = ? WHERE MeasureID = ?", {true, out.promoted});
        writeAverages(db, out.sessionDate, out.eye);
    });
}

}  // namespace review
