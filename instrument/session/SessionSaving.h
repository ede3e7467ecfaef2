#pragma once

#include "instrument/session/Reading.h"

#include <QString>
#include <memory>
#include <vector>

namespace db { class Database; }

namespace session {

class MeasuringSession;

// The Tag of the best reading among one eye's readings: the highest WS, the
// earlier reading on a tie; 0 when there are none. A WS of 0 still makes a best.
int BestReadingTag(const std::vector<std::shared_ptr<Reading>>& readings);

struct SaveOutcome {
    int error = 0;       // 0, or the engine's error number
    QString errorText;   // why, never empty on a failure: the engine's words or what its number means
};

// Stores the session for a patient as one transaction: per eye (left, then
// right) the readings numbered 1..n in the order taken, the best one marked,
// each row added, then that eye's intelligent and straight averages. The
// readings take their numbers, patient, best marks and session date once the
// session is stored; on a failure nothing of the session stays in the file
// and every reading is as it was.
SaveOutcome SaveSession(db::Database& db, MeasuringSession& session, int patientId);

// The reason a failed save gives the user: the engine's own words, or where it
// gave none what its number stands for.
QString SaveFailureReason(int number, const QString& engineWords);

}  // namespace session
