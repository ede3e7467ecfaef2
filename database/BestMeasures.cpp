#include "database/BestMeasures.h"

#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"
#include "database/SignalText.h"
#include "database/engine/Statement.h"
#include "database/engine/Transaction.h"
#include "database/engine/Values.h"

#include "analysis/CurvePoint.h"
#include "analysis/PeakFeatures.h"
#include "analysis/ResultsChain.h"
#include "analysis/WaveformParameters.h"
#include "analysis/WaveformScore.h"

#include <QCoreApplication>
#include <QHash>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace db {

namespace {
void pumpEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

// One stored measure as the two passes see it. The signals are read, scored and
// dropped row by row; only this much of each row is kept.
struct Scored {
    int id = 0;
    QString session;     // the stored text; "" for none
    QString eye;
    double ws = 0;       // the new WS, or the stored one when the signals are unusable
    float tearFilm = 0;
    bool wsNull = false;
    bool best = false;
    bool changed = false;  // WS or tear-film value differ from what is stored
    bool wasBest = false;
};

// Pass 1: the WS and tear-film value of a reading computed from its stored
// signals; nothing when they are not 400 valid samples each.
bool rescore(const Statement& row, Scored& s) {
    std::array<std::int16_t, 400> pressure{};
    std::array<std::int16_t, 400> applanation{};
    if (!ParseSignalString(row.text(1), pressure) || !ParseSignalString(row.text(2), applanation)) return false;
    const analysis::Curve pressureCurve = analysis::CurveFromSamples(pressure);
    const analysis::Curve applanationCurve = analysis::CurveFromSamples(applanation);
    analysis::PeakPair peaks;
    analysis::computeWaveformFeatures(applanationCurve, pressureCurve, row.value(3).toFloat(), peaks);
    const double ws = analysis::CalculateWaveformScore(peaks);
    const float tearFilm = static_cast<float>(analysis::CalculateTearFilmValue(applanationCurve));
    s.changed = s.wsNull || ws != s.ws || row.isNull(7) || tearFilm != row.value(7).toFloat();
    s.ws = ws;
    s.wsNull = false;
    s.tearFilm = tearFilm;
    return true;
}

std::vector<Scored> scoreAll(Database& db) {
    Statement st(db, QStringLiteral("SELECT MeasureID, Pressure, Applanation, IOPG, SessionDate, Eye, QualityIndex, "
                                    "TearFilmValue, BestWeighted FROM Measures ORDER BY MeasureID"));
    std::vector<Scored> rows;
    while (st.next()) {
        Scored s;
        s.id = st.value(0).toInt();
        s.session = st.text(4);
        s.eye = st.text(5);
        s.wsNull = st.isNull(6);
        s.ws = st.value(6).toDouble();
        s.wasBest = st.value(8).toBool();
        rescore(st, s);
        rows.push_back(std::move(s));
        pumpEvents();
    }
    if (st.error() != 0) throw Error(st.error(), st.errorText());
    return rows;
}

// Pass 2: per session of "L" or "R" (exactly), the row with the highest WS;
// on equal WS the first stored. Rows without WS come last, as in a sorted query.
void markBest(std::vector<Scored>& rows) {
    QHash<QString, std::size_t> best;
    const auto rank = [](const Scored& s) { return s.wsNull ? -std::numeric_limits<double>::infinity() : s.ws; };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Scored& s = rows[i];
        if ((s.eye != QLatin1String("L") && s.eye != QLatin1String("R")) || s.session.isEmpty()) continue;
        const QString key = s.eye + QLatin1Char('|') + s.session;
        const auto it = best.find(key);
        if (it == best.end()) best.insert(key, i);
        else if (rank(s) > rank(rows[*it])) *it = i;
    }
    for (std::size_t i : best) rows[i].best = true;
}

void store(Database& db, const std::vector<Scored>& rows) {
    Statement full(db, QStringLiteral("UPDATE Measures SET TearFilmValue = ?, QualityIndex = ?, BestWeighted = ? WHERE MeasureID = ?"));
    Statement mark(db, QStringLiteral("UPDATE Measures SET BestWeighted = ? WHERE MeasureID = ?"));
    for (const Scored& s : rows) {
        int rc = 0;
        if (s.changed) {
            full.reset();
            rc = full.bind(1, Single(s.tearFilm)).bind(2, s.ws).bind(3, s.best).bind(4, s.id).run();
        } else if (s.best != s.wasBest) {
            mark.reset();
            rc = mark.bind(1, s.best).bind(2, s.id).run();
        }
        if (rc != 0) throw Error(rc, db.lastErrorText());
        pumpEvents();
    }
}
}  // namespace

// A larger page cache while the rows are rewritten: fewer spills of changed
// pages, each of which would cost a sync of the journal. Restored afterwards.
class LargerCache {
public:
    explicit LargerCache(Database& db) : db_(db) {
        Statement st(db, QStringLiteral("PRAGMA cache_size"));
        if (st.next()) previous_ = st.value(0).toLongLong();
        db_.Execute(QStringLiteral("PRAGMA cache_size = -65536"));  // 64 MB
    }
    ~LargerCache() { db_.Execute(QStringLiteral("PRAGMA cache_size = %1").arg(previous_)); }

private:
    Database& db_;
    qint64 previous_ = -2000;
};

void RecalculateBestMeasures(Database& db) {
    LargerCache cache(db);
    Transaction tx(db);
    if (tx.error() != 0) throw Error(tx.error(), db.lastErrorText());
    std::vector<Scored> rows = scoreAll(db);
    markBest(rows);
    store(db, rows);
    const int rc = tx.commit();
    if (rc != 0) throw Error(rc, db.lastErrorText());
}


}  // namespace db
