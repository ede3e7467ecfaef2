#pragma once

#include "database/engine/ReadResult.h"

#include <QDateTime>

#include <array>
#include <cstdint>
#include <optional>

namespace db { class Database; }

namespace review {

// The five averages one eye's best row of a session holds, in the order the
// panel lists them: IOPcc, IOPg, CH, CRF, WS. An empty stored value is empty.
struct EyeAverages {
    std::array<std::optional<float>, 5> values;
};
enum AverageRow { avIOPcc = 0, avIOPg, avCH, avCRF, avWS };

// The averages of one session of a patient, found by its date to the second:
// the intelligent or the straight ones of each eye's best row. An eye without
// a best row in that session has none. A read that fails gives none of
// either eye, with its error.
struct SessionAveragesOfSession {
    std::optional<EyeAverages> left;
    std::optional<EyeAverages> right;
};
db::ReadResult<SessionAveragesOfSession> ReadSessionAverages(db::Database& db, std::int32_t patientId,
                                                             const QDateTime& sessionDate, bool intelligent);

}  // namespace review
