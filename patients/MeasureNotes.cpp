/*
 * Reads single fields and exam notes of stored measures and patients, and writes one note. The
 * reads bind their keys, take at most one row and pass it on with the statement's error through
 * ResultOf, so "no row" and "read failed" stay apart.
 */
#include "patients/MeasureNotes.h"

#include "database/engine/Database.h"
#include "database/engine/Statement.h"

namespace patients {

namespace {
// The one field of the row with that key; nothing when there is no such row.
db::ReadResult<std::optional<QVariant>> fieldOfRow(db::Database& db, const QString& sql, int key) {
    db::Statement st(db, sql);
    st.bind(1, key);
    std::optional<QVariant> value;
    // Without a row value stays unset; a row whose field is null sets it to a null QVariant.
    // Callers can tell the two apart.
    if (st.next()) value = st.value(0);
    return db::ResultOf(st, std::move(value));
}
}  // namespace

db::ReadResult<std::optional<QVariant>> ReadMeasureNote(db::Database& db, int measureId) {
    return fieldOfRow(db, QStringLiteral("SELECT Notes3 FROM Measures WHERE MeasureID = ?"), measureId);
}

int WriteMeasureNote(db::Database& db, int measureId, const QString& note) {
    return db.Execute(QStringLiteral("UPDATE Measures SET Notes3 = ? WHERE MeasureID = ?"), {note, measureId});
}

db::ReadResult<ExamNotes> ReadNewestExamNotes(db::Database& db, int patientId, const QString& eye) {
    // Descending dates with LIMIT 1 give the latest measure alone; among measures with the same
    // date the query fixes no choice.
    db::Statement st(db, QStringLiteral("SELECT Meds, Conditions, Notes1, Notes2 FROM Measures "
                                        "WHERE PatientID = ? AND Eye = ? ORDER BY MeasureDate DESC LIMIT 1"));
    st.bind(1, patientId).bind(2, eye);
    ExamNotes notes;
    if (st.next()) {
        notes.found = true;
        notes.Meds = st.value(0);
        notes.Conditions = st.value(1);
        notes.Notes1 = st.value(2);
        notes.Notes2 = st.value(3);
    }
    return db::ResultOf(st, std::move(notes));
}

db::ReadResult<std::optional<QVariant>> ReadPatientName(db::Database& db, int patientId) {
    return fieldOfRow(db, QStringLiteral("SELECT Name FROM Patients WHERE PatientID = ?"), patientId);
}

}  // namespace patients
