/*
 * Reads measures and session averages from the Measures table for the per-measure reports. Both
 * measure loaders select the same column list and turn each row into a StoredMeasure through
 * readMeasure, so a list of ids and a single id give identical records. Each loader passes its
 * statement to ResultOf together with the value, which is how a failed query is told from one that
 * found no row.
 */
#include "reports/StoredMeasures.h"

#include "database/engine/Database.h"
#include "database/engine/Statement.h"

namespace reports {

namespace {

// readMeasure takes these columns by position, counted from 0 (MeasureID is 0, Indexes is 17), so
// a column added or moved here must be renumbered there.
const QString MeasureColumns = QStringLiteral(
    "MeasureID, PatientID, SessionDate, Eye, MeasureDate, MeasureNumber, Applanation, Pressure, TimeIn, "
    "TimeOut, QualityIndex, IOPCC, IOPG, CH, CRF, CCTAvg, PCSoftware, Indexes");

// Keeps Null apart from a stored 0, so a result that was never stored does not turn into a number
// on the report.
std::optional<double> number(const db::Statement& st, int column) {
    if (st.isNull(column)) return std::nullopt;
    return st.value(column).toDouble();
}

StoredMeasure readMeasure(const db::Statement& st) {
    StoredMeasure m;
    m.MeasureID = st.value(0).toInt();
    m.PatientID = st.value(1).toInt();
    m.SessionDate = st.value(2).toDateTime();
    m.Eye = st.value(3).toString();
    m.MeasureDate = st.value(4).toDateTime();
    m.MeasureNumber = st.value(5).toInt();
    m.Applanation = st.bytes(6);
    m.Pressure = st.bytes(7);
    m.TimeIn = st.value(8).toFloat();
    m.TimeOut = st.value(9).toFloat();
    m.values.WS = number(st, 10);
    m.values.IOPcc = number(st, 11);
    m.values.IOPg = number(st, 12);
    m.values.CH = number(st, 13);
    m.values.CRF = number(st, 14);
    m.values.CCT = number(st, 15);
    m.PCSoftware = st.value(16).toString();
    if (!st.isNull(17)) m.Indexes = st.value(17).toString();
    return m;
}

}  // namespace

db::ReadResult<std::vector<StoredMeasure>> LoadMeasuresForReport(db::Database& db,
                                                                 const std::vector<std::int32_t>& ids) {
    std::vector<StoredMeasure> measures;
    // Without ids there would be nothing between the brackets of the IN list below.
    if (ids.empty()) return {};
    QStringList marks;
    QVariantList params;
    // One mark and one parameter per id, so three ids give "?, ?, ?". An id given twice still
    // yields one row, and an id no longer in the table yields none, so the result can be shorter
    // than the list.
    for (std::int32_t id : ids) {
        marks << QStringLiteral("?");
        params << id;
    }
    // Eye DESC puts "R" before "L". LoadWaveformReport finds its groups by comparing neighbouring
    // rows, so it depends on session and eye leading this order.
    db::Statement st(db, QStringLiteral("SELECT ") + MeasureColumns +
                             QStringLiteral(" FROM Measures WHERE MeasureID IN (") + marks.join(QStringLiteral(", ")) +
                             QStringLiteral(") ORDER BY SessionDate ASC, Eye DESC, MeasureDate ASC, MeasureNumber ASC"));
    st.bindAll(params);
    while (st.next()) measures.push_back(readMeasure(st));
    return db::ResultOf(st, std::move(measures));
}

db::ReadResult<std::optional<StoredMeasure>> LoadStoredMeasure(db::Database& db, std::int32_t id) {
    db::Statement st(db, QStringLiteral("SELECT ") + MeasureColumns + QStringLiteral(" FROM Measures WHERE MeasureID = ?"));
    st.bind(1, id);
    if (!st.next()) return db::ResultOf(st, std::optional<StoredMeasure>());
    return db::ResultOf(st, std::optional<StoredMeasure>(readMeasure(st)));
}

db::ReadResult<std::optional<ResultValues>> LoadSessionAverages(db::Database& db, std::int32_t patientId,
                                                                const QDateTime& sessionDate, const QString& eye,
                                                                bool intelligent) {
    // Both queries list their averages in the same order, so the column numbers below fit either
    // one. Neither selects a CCT, which therefore stays unset.
    db::Statement st(db, intelligent
                             ? QStringLiteral("SELECT IA_WS, IA_IOPG, IA_IOPCC, IA_CH, IA_CRF FROM Measures "
                                              "WHERE BestWeighted = -1 AND PatientID = ? AND Eye = ? AND SessionDate = ?")
                             : QStringLiteral("SELECT SA_WS, SA_IOPG, SA_IOPCC, SA_CH, SA_CRF FROM Measures "
                                              "WHERE BestWeighted = -1 AND PatientID = ? AND Eye = ? AND SessionDate = ?"));
    st.bind(1, patientId).bind(2, eye).bind(3, sessionDate);
    if (!st.next()) return db::ResultOf(st, std::optional<ResultValues>());
    ResultValues v;
    v.WS = number(st, 0);
    v.IOPg = number(st, 1);
    v.IOPcc = number(st, 2);
    v.CH = number(st, 3);
    v.CRF = number(st, 4);
    return db::ResultOf(st, std::optional<ResultValues>(v));
}

}  // namespace reports
