#pragma once

#include <QString>
#include <optional>

namespace db { class Database; }

namespace session {

// The eye's ("R" or "L") average corneal thickness in the patient's latest
// session that has one (CCTAvg above 0); nothing when no stored measure has
// one or the database cannot be read.
std::optional<float> LastCCTAvg(db::Database& db, int patientId, const QString& eye);

}  // namespace session
