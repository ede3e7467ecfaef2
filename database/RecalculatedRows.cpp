#include "database/RecalculatedRows.h"

#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"
#include "database/engine/Statement.h"
#include "database/engine/Values.h"

#include "database/ReadingRescore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTimeZone>
#include <deque>
#include <limits>
#include <map>

namespace db {

void PumpEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

LargerCache::LargerCache(Database& db) : db_(db) {
    Statement st(db, QStringLiteral("PRAGMA cache_size"));
    if (st.next()) previous_ = st.value(0).toLongLong();
    db_.Execute(QStringLiteral("PRAGMA cache_size = -65536"));  // 64 MB
}

LargerCache::~LargerCache() { db_.Execute(QStringLiteral("PRAGMA cache_size = %1").arg(previous_)); }

RowWrite RowWriteOf(const Scored& row, bool everyRow) {
    if (row.averages) return RowWrite::ScoresAndAverages;
    if (row.changed || everyRow) return RowWrite::Scores;
    return row.best != row.wasBest ? RowWrite::Mark : RowWrite::None;
}

QVariantList ScoreValues(const Scored& row) {
    const QVariant tearFilm = row.tearFilmNull && !row.changed ? QVariant() : Single(row.tearFilm);
    const QVariant ws = row.wsNull ? QVariant() : QVariant(row.ws);
    return {tearFilm, ws, row.best};
}

namespace {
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

QString scoringSql(const FieldSql& field) {
    QStringList columns{QStringLiteral("MeasureID")};
    for (const char* name : {"Pressure", "Applanation", "IOPG", "SessionDate", "Eye", "QualityIndex", "TearFilmValue"})
        columns << field(QString::fromLatin1(name));
    columns << field(QStringLiteral("BestWeighted")) + QStringLiteral(" = -1");
    for (const char* name : {"IOPCC", "CH", "CRF"}) columns << field(QString::fromLatin1(name));
    return QStringLiteral("SELECT %1 FROM Measures ORDER BY MeasureID").arg(columns.join(QStringLiteral(", ")));
}

Scored scoredOf(const Statement& st) {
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
    return s;
}

// Every row read in the calling thread, its signals analysed on the workers, the
// results taken back in row order.
std::vector<Scored> scoreAll(Database& db, const RecalculateOptions& options, const FieldSql& field) {
    Progress progress(options, countMeasures(db));
    Statement st(db, scoringSql(field));
    std::vector<Scored> rows;
    std::deque<RescorePool::Batch> batches;  // made before the pool, so they outlive its workers
    const int workers = options.workers < 0 ? RescorePool::allCores() : options.workers;
    RescorePool pool(workers);
    const auto idle = [&] {
        PumpEvents();
        progress.update(static_cast<qint64>(pool.finished()));
    };
    const auto handOver = [&] {
        pool.submit(&batches.back());
        pool.waitUntil(2 * static_cast<std::size_t>(workers) + 1, idle);
    };
    batches.emplace_back();
    while (st.next()) {
        rows.push_back(scoredOf(st));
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

// Per session of "L" or "R" (exactly), the row with the highest WS; on equal WS
// the first stored. Rows without WS come last, as in a sorted query.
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

// Whether a session time is in the form the file stores: the text comes back
// unchanged from a date read and written again. Reading dates is slow, so a text
// of exactly that shape, with a real date and time on a day the clock does not
// change, is taken as it is; the reading decides every other text.
class StoredForm {
public:
    bool operator()(const QString& text) {
        if (quickYes(text)) return true;
        return IsoDateTime(ParseIsoDateTime(text)) == text;
    }

private:
    static int digits(const QString& text, int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            const QChar c = text[i];
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
            value = value * 10 + (c.unicode() - '0');
        }
        return value;
    }
    bool quickYes(const QString& text) {
        if (text.size() != 19 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-')
            || text[10] != QLatin1Char(' ') || text[13] != QLatin1Char(':') || text[16] != QLatin1Char(':'))
            return false;
        const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
        const int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
        if (year < 1000 || !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second)) return false;
        return steady(QDate(year, month, day));
    }
    // No change of the local clock from the day before to the day after.
    bool steady(const QDate& day) {
        const auto known = steady_.constFind(day.toJulianDay());
        if (known != steady_.constEnd()) return *known;
        const QDateTime from(day.addDays(-1), QTime(0, 0), Qt::UTC);
        const QDateTime to(day.addDays(2), QTime(0, 0), Qt::UTC);
        const bool steady = zone_.isValid() && zone_.hasTransitions() && zone_.transitions(from, to).isEmpty()
                            && zone_.offsetFromUtc(from) == zone_.offsetFromUtc(to);
        steady_.insert(day.toJulianDay(), steady);
        return steady;
    }

    QTimeZone zone_ = QTimeZone::systemTimeZone();
    QHash<qint64, bool> steady_;
};

// The averages of every best row's session from the rows in memory, as the
// session's lookup would find them once the new scores and marks are stored:
// the same session time, the eye in either case, stored order. A session that
// cannot be averaged keeps what it has.
void averageSessions(std::vector<Scored>& rows) {
    std::map<std::pair<QString, QString>, std::vector<std::size_t>> sessions;
    for (std::size_t i = 0; i < rows.size(); ++i) sessions[{rows[i].session, rows[i].eye.toUpper()}].push_back(i);
    StoredForm storedForm;
    for (Scored& best : rows) {
        if (!best.best) continue;
        if (!storedForm(best.session)) {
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
}  // namespace

std::vector<Scored> RecalculateRows(Database& db, const RecalculateOptions& options, const FieldSql& field) {
    std::vector<Scored> rows = scoreAll(db, options, field);
    markBest(rows);
    if (options.averages) averageSessions(rows);
    return rows;
}

void AverageByLookup(Database& db, const std::vector<Scored>& rows) {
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

}  // namespace db
