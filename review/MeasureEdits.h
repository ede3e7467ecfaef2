#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

namespace db { class Database; }

namespace review {

// The note fields the review window edits, by the index of their button.
inline constexpr const char* NoteFields[4] = {"Meds", "Conditions", "Notes1", "Notes2"};
inline constexpr int MaxNoteLength = 255;

// Writes the first 255 characters of text into one note field (0..3) of every
// measure of ids that is still stored, all or nothing. 0, or the engine's
// error number when nothing was written.
int WriteMeasureNotes(db::Database& db, int field, const std::vector<std::int32_t>& ids,
                      const QString& text);

// What a delete did. error: 0, or the engine's number after a rollback (no row
// changed). found: the measure was stored (nothing is done otherwise).
struct DeleteOutcome {
    int error = 0;
    QString errorText;
    bool found = false;
    QDateTime sessionDate;
    QString eye;
    std::vector<std::int32_t> deleted;  // the measures that left the file
    std::int32_t promoted = 0;          // the measure made best, 0 for none
};

// Each delete is one transaction: the rows, the promotion and the session
// averages written again stand or fall together.

// One measure, then both averages of its session and eye.
DeleteOutcome DeleteMeasure(db::Database& db, std::int32_t patientId, std::int32_t measureId);

// Every measure of the patient's session of that measure (both eyes).
DeleteOutcome DeleteSession(db::Database& db, std::int32_t patientId, std::int32_t measureId);

// The best measure of a session's eye: the remaining measure of that eye with
// the highest WS above 0 (the lowest key among equals) becomes best, and the
// averages are written onto it.
DeleteOutcome DeleteBestSignalValue(db::Database& db, std::int32_t patientId, std::int32_t measureId);

}  // namespace review
