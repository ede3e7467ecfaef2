/*
 * Reads the stored averages of one session for the left eye, then for the right, and joins them in
 * one result. Each eye's read takes the first row by MeasureID among that eye's best-weighted rows
 * of the session. A failed read of either eye ends the whole with empty averages and that read's
 * error.
 */
#include "review/SessionAveragesView.h"

#include "database/engine/Statement.h"

namespace review {

namespace {

db::ReadResult<std::optional<EyeAverages>> readEye(db::Database& db, std::int32_t patientId,
                                                   const QDateTime& session, const char* eye, bool intelligent) {
    // Two constant statements: the field names are the program's own, never
    // values. "+PatientID" keeps SQLite on the session index: the patient's
    // own index would read every measure of a patient with thousands.
    db::Statement st(db, intelligent
                             ? "SELECT IA_IOPCC, IA_IOPG, IA_CH, IA_CRF, IA_WS FROM Measures WHERE BestWeighted <> 0 "
                               "AND Eye = ? AND SessionDate = ? AND +PatientID = ? ORDER BY MeasureID"
                             : "SELECT SA_IOPCC, SA_IOPG, SA_CH, SA_CRF, SA_WS FROM Measures WHERE BestWeighted <> 0 "
                               "AND Eye = ? AND SessionDate = ? AND +PatientID = ? ORDER BY MeasureID");
    st.bind(1, QString::fromLatin1(eye)).bind(2, session).bind(3, patientId);
    // No row is a valid answer, an eye without a best row, and gives an empty optional rather than
    // zeros.
    if (!st.next()) return db::ResultOf(st, std::optional<EyeAverages>());
    EyeAverages a;
    // Column i of the statement fills values[i], so both column lists must keep the order of
    // AverageRow; a null column leaves its entry empty.
    for (int i = 0; i < 5; ++i)
        if (!st.isNull(i)) a.values[static_cast<size_t>(i)] = st.value(i).toFloat();
    return db::ResultOf(st, std::optional<EyeAverages>(a));
}

}  // namespace

db::ReadResult<SessionAveragesOfSession> ReadSessionAverages(db::Database& db, std::int32_t patientId,
                                                             const QDateTime& sessionDate, bool intelligent) {
    db::ReadResult<std::optional<EyeAverages>> left = readEye(db, patientId, sessionDate, "L", intelligent);
    if (!left.ok()) return {{}, left.error, left.errorText};
    db::ReadResult<std::optional<EyeAverages>> right = readEye(db, patientId, sessionDate, "R", intelligent);
    if (!right.ok()) return {{}, right.error, right.errorText};
    return {{left.value, right.value}, 0, {}};
}

}  // namespace review
