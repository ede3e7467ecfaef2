#include "database/BestMeasures.h"

#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"
#include "database/engine/Statement.h"
#include "database/engine/Transaction.h"
#include "database/engine/Values.h"

#include "database/ReadingRescore.h"
#include "database/SessionAverages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace db {

namespace {
void pumpEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

// One stored measure as the two passes see it: the signals go to the analysis
// and are dropped there; only this much of each row is kept.
struct Scored {
    int id = 0;
    QString session;     // the stored text; "" for none
    QString eye;
    double ws = 0;       // the new WS, or the stored one when the signals are unusable
    float tearFilm = 0;  // likewise
    bool wsNull = false;
    bool tearFilmNull = false;
    bool best = false;
    bool changed = false;  // WS or tear-film value differ from what is stored
    bool wasBest = false;
    std::optional<float> iopcc, iopg, ch, crf;
    std::optional<SessionAveragesResult> averages;  // to write with the best mark
    bool averagesByLookup = false;  // a session time not in the stored form: found as a lookup would
};

void apply(const Rescored& r, Scored& s) {
    if (!r.ok) return;
    s.changed = s.wsNull || r.ws != s.ws || s.tearFilmNull || r.tearFilm != s.tearFilm;
    s.ws = r.ws;
    s.wsNull = false;
    s.tearFilm = r.tearFilm;
}

std::optional<float> optionalSingle(const Statement& st, int column) {
    return st.isNull(column) ? std::nullopt : std::optional<float>(st.value(column).toFloat());
}

qint64 countMeasures(Database& db) {
    Statement st(db, QStringLiteral("SELECT count(*) FROM Measures"));
    return st.next() ? st.value(0).toLongLong() : 0;
}

// Readings go to the workers in batches; a few batches per worker are under way
// at once, so the texts of only those rows are held.
constexpr std::size_t kBatchSize = 256;

// Reports the readings analysed, at most ten times a second and once at the end.
class Progress {
public:
    Progress(const RecalculateOptions& options, qint64 total) : report_(options.progress), total_(total) {
        clock_.start();
    }
    void update(qint64 done, bool last = false) {
        if (!report_ || (!last && clock_.elapsed() < 100)) return;
        report_(done, total_);
        clock_.restart();
    }

private:
    std::function<void(qint64, qint64)> report_;
    qint64 total_;
    QElapsedTimer clock_;
};

// Pass 1: every row read in the calling thread, its signals analysed on the
// workers, the results taken back in row order.
std::vector<Scored> scoreAll(Database& db, const RecalculateOptions& options) {
    Progress progress(options, countMeasures(db));
    Statement st(db, QStringLiteral("SELECT MeasureID, Pressure, Applanation, IOPG, %1, Eye, QualityIndex, "
                                    "TearFilmValue, BestWeighted = -1, IOPCC, CH, CRF FROM Measures ORDER BY MeasureID")
                         .arg(options.sessionIsMeasureDate ? QStringLiteral("MeasureDate") : QStringLiteral("SessionDate")));
    std::vector<Scored> rows;
    std::deque<RescorePool::Batch> batches;  // made before the pool, so they outlive its workers
    const int workers = options.workers < 0 ? RescorePool::allCores() : options.workers;
    RescorePool pool(workers);
    const auto idle = [&] {
        pumpEvents();
        progress.update(static_cast<qint64>(pool.finished()));
    };
    const auto handOver = [&] {
        pool.submit(&batches.back());
        pool.waitUntil(2 * static_cast<std::size_t>(workers) + 1, idle);
    };
    batches.emplace_back();
    while (st.next()) {
        Scored s;
        s.id = st.value(0).toInt();
        s.session = st.text(4);
        s.eye = st.text(5);
        s.wsNull = st.isNull(6);
        s.ws = st.value(6).toDouble();
        s.tearFilmNull = st.isNull(7);
        s.tearFilm = st.value(7).toFloat();
        s.wasBest = st.value(8).toBool();
        s.iopg = optionalSingle(st, 3);
        s.iopcc = optionalSingle(st, 9);
        s.ch = optionalSingle(st, 10);
        s.crf = optionalSingle(st, 11);
        rows.push_back(std::move(s));
        batches.back().readings.push_back({st.bytes(1), st.bytes(2), st.value(3).toFloat()});
        if (batches.back().readings.size() == kBatchSize) {
            handOver();
            batches.emplace_back();
        }
        if (rows.size() % 64 == 0) idle();
    }
    handOver();
    pool.waitUntil(0, idle);
    progress.update(static_cast<qint64>(rows.size()), true);
    if (st.error() != 0) throw Error(st.error(), st.errorText());
    std::size_t i = 0;
    for (const RescorePool::Batch& batch : batches)
        for (const Rescored& r : batch.results) apply(r, rows[i++]);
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

// The averages of every best row's session from the rows in memory, as the
// session's lookup would find them once the new scores and marks are stored:
// the same session time, the eye in either case, stored order. A session that
// cannot be averaged keeps what it has.
void averageSessions(std::vector<Scored>& rows) {
    std::map<std::pair<QString, QString>, std::vector<std::size_t>> sessions;
    for (std::size_t i = 0; i < rows.size(); ++i) sessions[{rows[i].session, rows[i].eye.toUpper()}].push_back(i);
    for (Scored& best : rows) {
        if (!best.best) continue;
        if (IsoDateTime(ParseIsoDateTime(best.session)) != best.session) {
            best.averagesByLookup = true;
            continue;
        }
        std::vector<SessionMeasure> measures;
        for (std::size_t i : sessions[{best.session, best.eye.toUpper()}]) {
            const Scored& r = rows[i];
            measures.push_back({r.id, r.best, r.wsNull ? std::nullopt : std::optional<double>(r.ws), r.iopcc, r.iopg,
                                r.ch, r.crf});
        }
        try {
            best.averages = AveragesOfSession(measures);
        } catch (const Error&) {
        }
    }
}

// Sessions whose time is not in the stored form, averaged by their lookup.
void averageByLookup(Database& db, const std::vector<Scored>& rows) {
    SessionAverageWriter writer(db);
    Statement when(db, QStringLiteral("SELECT SessionDate FROM Measures WHERE MeasureID = ?"));
    for (const Scored& s : rows) {
        if (!s.averagesByLookup) continue;
        when.reset();
        if (!when.bind(1, s.id).next()) continue;
        try {
            writer.write(when.value(0).toDateTime(), s.eye);
        } catch (const Error&) {
        }
    }
}

// Each row is written once, with all that changes: its score, its mark, the
// averages of a best row, the fields every row gets. A row with nothing to
// change is not written.
class RowWriter {
public:
    RowWriter(Database& db, const RecalculateOptions& options)
        : db_(db), options_(options),
          full_(db, sql(QStringLiteral("TearFilmValue = ?, QualityIndex = ?, BestWeighted = ?"))),
          withAverages_(db, sql(QStringLiteral("TearFilmValue = ?, QualityIndex = ?, BestWeighted = ?, IA_WS = ?, "
                                               "IA_IOPCC = ?, IA_IOPG = ?, IA_CH = ?, IA_CRF = ?, SA_WS = ?, "
                                               "SA_IOPCC = ?, SA_IOPG = ?, SA_CH = ?, SA_CRF = ?"))),
          mark_(db, sql(QStringLiteral("BestWeighted = ?"))) {}

    void write(const Scored& s) {
        // Stored values go back as they were, empty ones included.
        const QVariant tearFilm = s.tearFilmNull && !s.changed ? QVariant() : Single(s.tearFilm);
        const QVariant ws = s.wsNull ? QVariant() : QVariant(s.ws);
        const bool everyRow = !options_.alsoSet.isEmpty();
        if (s.averages) run(withAverages_, QVariantList{tearFilm, ws, s.best} + AverageFieldValues(*s.averages), s.id);
        else if (s.changed || everyRow) run(full_, {tearFilm, ws, s.best}, s.id);
        else if (s.best != s.wasBest) run(mark_, {s.best}, s.id);
    }

private:
    QString sql(const QString& sets) const {
        const QString all = options_.alsoSet.isEmpty() ? sets : sets + QStringLiteral(", ") + options_.alsoSet;
        return QStringLiteral("UPDATE Measures SET %1 WHERE MeasureID = ?").arg(all);
    }
    void run(Statement& st, const QVariantList& values, int id) {
        st.reset();
        const int rc = st.bindAll(values + options_.alsoSetValues + QVariantList{id}).run();
        if (rc != 0) throw Error(rc, db_.lastErrorText());
    }

    Database& db_;
    const RecalculateOptions& options_;
    Statement full_, withAverages_, mark_;
};

void store(Database& db, const std::vector<Scored>& rows, const RecalculateOptions& options) {
    RowWriter writer(db, options);
    int written = 0;
    for (const Scored& s : rows) {
        writer.write(s);
        if (++written % 64 == 0) pumpEvents();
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

void RecalculateBestMeasures(Database& db, const RecalculateOptions& options) {
    LargerCache cache(db);
    Transaction tx(db);
    if (tx.error() != 0) throw Error(tx.error(), db.lastErrorText());
    std::vector<Scored> rows = scoreAll(db, options);
    markBest(rows);
    if (options.averages) averageSessions(rows);
    store(db, rows, options);
    averageByLookup(db, rows);
    const int rc = tx.commit();
    if (rc != 0) throw Error(rc, db.lastErrorText());
}


}  // namespace db
