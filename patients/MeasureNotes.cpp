#include "patients/MeasureNotes.h"

#include "database/engine/Database.h"
#include "database/engine/Statement.h"

namespace patients {

std::optional<QVariant> ReadMeasureNote(db::Database& db, int measureId) {
    db::Statement st(db, QStringLiteral("SELECT Notes3 FROM Measures WHERE MeasureID = ?"));
    st.bind(1, measureId);
    if (!st.next()) return std::nullopt;
    return st.value(0);
}

int WriteMeasureNote(db::Database& db, int measureId, const QString& note) {
    return db.Execute(QStringLiteral("UPDATE Measures SET Notes3 = ? WHERE MeasureID = ?"), {note, measureId});
}

ExamNotes ReadNewestExamNotes(db::Database& db, int patientId, const QString& eye) {
    db::Statement st(db, QStringLiteral("SELECT Meds, Conditions, Notes1, Notes2 FROM Measures "
                                        "WHERE PatientID = ? AND Eye = ? ORDER BY MeasureDate DESC LIMIT 1"));
    st.bind(1, patientId).bind(2, eye);
    ExamNotes notes;
    if (!st.next()) return notes;
    notes.found = true;
    notes.Meds = st.value(0);
    notes.Conditions = st.value(1);
    notes.Notes1 = st.value(2);
    notes.Notes2 = st.value(3);
    return notes;
}

std::optional<QVariant> ReadPatientName(db::Database& db, int patientId) {
    db::Statement st(db, QStringLiteral("SELECT Name FROM Patients WHERE PatientID = ?"));
    st.bind(1, patientId);
    if (!st.next()) return std::nullopt;
    return st.value(0);
}

}  // namespace patients
