#pragma once

#include "database/engine/ReadResult.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace db { class Database; }

namespace patients {

// The reads below give the engine's error and nothing read when they fail.

// The note of one stored measure (Measures.Notes3): null when the measure has
// none, nothing when no measure has that id.
db::ReadResult<std::optional<QVariant>> ReadMeasureNote(db::Database& db, int measureId);
// Writes the note of that measure; no other row is touched, and an id that no
// measure has writes nothing. Returns 0 or the engine's number.
int WriteMeasureNote(db::Database& db, int measureId, const QString& note);

// The four exam notes of the newest measure of one eye ("R" or "L"); found is
// false when the patient has no measure of that eye. Null fields stay null.
struct ExamNotes {
    bool found = false;
    QVariant Meds, Conditions, Notes1, Notes2;
};
db::ReadResult<ExamNotes> ReadNewestExamNotes(db::Database& db, int patientId, const QString& eye);

// The patient's stored name, null when the patient has none, nothing when there
// is no such patient.
db::ReadResult<std::optional<QVariant>> ReadPatientName(db::Database& db, int patientId);

}  // namespace patients
