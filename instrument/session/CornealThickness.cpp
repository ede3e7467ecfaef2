/*
 * Looks up one value with a bound query; rows without a thickness are filtered out before the
 * newest is taken, so a later session lacking one hides nothing.
 */
#include "instrument/session/CornealThickness.h"

#include "database/engine/Statement.h"

namespace session {

std::optional<float> LastCCTAvg(db::Database& db, int patientId, const QString& eye) {
    db::Statement st(db, QStringLiteral("SELECT CCTAvg FROM Measures WHERE PatientID = ? AND Eye = ? AND CCTAvg > 0 "
                                        "ORDER BY SessionDate DESC LIMIT 1"));
    st.bind(1, patientId);
    st.bind(2, eye);
    if (!st.next()) return std::nullopt;
    return st.value(0).toFloat();
}

}  // namespace session
