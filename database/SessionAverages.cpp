#include "database/SessionAverages.h"

#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"
#include "database/engine/Statement.h"
#include "database/engine/Values.h"

#include <optional>

namespace db {

namespace {
struct BestRow {
    int measureId = 0;
    double ws = 0;
};

std::optional<BestRow> bestRowOf(Database& db, const QDateTime& sessionDate, const QString& eye) {
    Statement st(db, QStringLiteral("SELECT MeasureID, QualityIndex FROM Measures "
                                    "WHERE Eye = ? AND SessionDate = ? AND BestWeighted = -1 ORDER BY MeasureID"));
    st.bind(1, eye).bind(2, sessionDate);
    if (st.next()) {
        // The best row always counts, so an empty WS there is an empty value in a counted row.
        if (st.isNull(1)) throw Error(err::NullNotAllowed, QStringLiteral("Invalid use of Null."));
        return BestRow{st.value(0).toInt(), st.value(1).toDouble()};
    }
    if (st.error() != 0) throw Error(st.error(), st.errorText());
    return std::nullopt;
}

struct Sums {
    float ws = 0, iopcc = 0, iopg = 0, ch = 0, crf = 0;
    int n = 0;
};

float required(const Statement& st, int column) {
    if (st.isNull(column)) throw Error(err::NullNotAllowed, QStringLiteral("Invalid use of Null."));
    return st.value(column).toFloat();
}

Sums sumsOf(Database& db, const QDateTime& sessionDate, const QString& eye, std::optional<double> best) {
    Statement st(db, QStringLiteral("SELECT QualityIndex, IOPCC, IOPG, CH, CRF FROM Measures WHERE Eye = ? AND SessionDate = ?"));
    st.bind(1, eye).bind(2, sessionDate);
    Sums s;
    while (st.next()) {
        // An empty WS lies in no window: the intelligent averages pass such a row
        // over, the straight ones count it and fail on it.
        const bool empty = st.isNull(0);
        const double ws = st.value(0).toDouble();
        if (best && (empty || !(*best - 1 <= ws && ws <= *best))) continue;
        if (empty) throw Error(err::NullNotAllowed, QStringLiteral("Invalid use of Null."));
        s.ws = static_cast<float>(static_cast<double>(s.ws) + ws);  // a single sum of the double WS
        s.iopcc += required(st, 1);
        s.iopg += required(st, 2);
        s.ch += required(st, 3);
        s.crf += required(st, 4);
        ++s.n;
    }
    if (st.error() != 0) throw Error(st.error(), st.errorText());
    return s;
}
}  // namespace

void CalculateSessionAverages(Database& db, const QDateTime& sessionDate, const QString& eye, int mode) {
    std::optional<double> best;
    if (mode == 1) {
        const auto row = bestRowOf(db, sessionDate, eye);
        if (!row) return;
        best = row->ws;
    }
    const Sums s = sumsOf(db, sessionDate, eye, best);
    if (s.n == 0) return;
    const auto target = bestRowOf(db, sessionDate, eye);
    if (!target) return;
    const float n = static_cast<float>(s.n);
    const QString sql = mode == 1
        ? QStringLiteral("UPDATE Measures SET IA_WS = ?, IA_IOPCC = ?, IA_IOPG = ?, IA_CH = ?, IA_CRF = ? WHERE MeasureID = ?")
        : QStringLiteral("UPDATE Measures SET SA_WS = ?, SA_IOPCC = ?, SA_IOPG = ?, SA_CH = ?, SA_CRF = ? WHERE MeasureID = ?");
    const int rc = db.Execute(sql, {s.ws / n, s.iopcc / n, s.iopg / n, s.ch / n, s.crf / n, target->measureId});
    if (rc != 0) throw Error(rc, db.lastErrorText());
}

}  // namespace db
