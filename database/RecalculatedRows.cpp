#include "database/RecalculatedRows.h"

#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"
#include "database/engine/Statement.h"
#include "database/engine/StopAtEnd.h"
#include "database/engine/Values.h"

#include "database/ReadingRescore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTimeZone>
#include <algorithm>
#include <deque>
#include <memory>
#include <limits>
#include <map>

namespace db {

void BetweenStatements() {
    StopIfEnding();
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void LargerCache::grow() {
    if (grown_) return;
    grown_ = true;
    Statement st(db_, QStringLiteral("PRAGMA cache_size"));
    if (st.next()) previous_ = st.value(0).toLongLong();
    db_.Execute(QStringLiteral("PRAGMA cache_size = -65536"));  // 64 MB
}

LargerCache::~LargerCache() {
    if (grown_) db_.Execute(QStringLiteral("PRAGMA cache_size = %1").arg(previous_));
}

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

// Readings go to the workers in parts; a few parts per worker are under way at
// once, so the texts of only those rows are held.
constexpr std::size_t kPartSize = 256;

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
    return QStringLiteral("SELECT %1 FROM Measures WHERE MeasureID >= ? ORDER BY MeasureID")
        .arg(columns.join(QStringLiteral(", ")));
}

// Reads the rows of given MeasureIDs in MeasureID order, walking the table
// from one to the next, so that rows stored together (a session's, a day's)
// come in one pass rather than a lookup each. Across a wider gap it seeks
// afresh, so rows stored far apart cost no more than a lookup each.
class RowsInOrder {
public:
    RowsInOrder(Database& db, const FieldSql& field) : st_(db, scoringSql(field)) {}

    // take(statement) for each of ids (ascending, distinct) that the table holds.
    void read(const std::vector<int>& ids, const std::function<void(const Statement&)>& take) {
        bool onRow = false;
        qint64 at = 0;
        for (int id : ids) {
            if (!onRow || id - at > kWalk) onRow = seek(id, at);
            while (onRow && at < id) onRow = step(at);
            if (onRow && at == id) take(st_);
        }
        st_.reset();  // no read left open on the table while the batch before is written
    }

private:
    // The widest step in MeasureIDs that is walked: the rows between are read
    // and passed over, which beyond a few costs more than a seek.
    static constexpr qint64 kWalk = 4;

    bool seek(int id, qint64& at) {
        st_.reset();
        st_.bind(1, id);
        return step(at);
    }
    bool step(qint64& at) {
        if (!st_.next()) {
            if (st_.error() != 0) throw Error(st_.error(), st_.errorText());
            return false;
        }
        at = st_.value(0).toLongLong();
        return true;
    }

    Statement st_;
};

// The rows in session order, the session time as text: rows of one session
// time come together, so a batch can end between two of them. The session
// index gives this order without sorting the table.
QString sessionOrderSql(const FieldSql& field) {
    const QString session = field(QStringLiteral("SessionDate"));
    return QStringLiteral("SELECT MeasureID, %1 FROM Measures ORDER BY %1, %2")
        .arg(session, field(QStringLiteral("Eye")));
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

// One batch of whole sessions: its rows, and their readings in parts handed
// to the workers.
struct SessionBatch {
    std::vector<int> ids;  // its rows' MeasureIDs, gathered before the rows are read
    std::vector<Scored> rows;
    std::deque<RescorePool::Batch> parts;
};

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
// the same session time, the eye in either case, stored order. Each mode is
// kept where it can be computed; a session that neither mode can average keeps
// what it has.
void averageSessions(std::vector<Scored>& rows, StoredForm& storedForm) {
    std::map<std::pair<QString, QString>, std::vector<std::size_t>> sessions;
    for (std::size_t i = 0; i < rows.size(); ++i) sessions[{rows[i].session, rows[i].eye.toUpper()}].push_back(i);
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
        best.averages = AveragesOfSession(measures);
    }
}

// Takes the rows in session order, a batch of whole sessions at a time: their
// MeasureIDs first, then the rows themselves in stored order. While the workers
// analyse one batch, the batch before it is marked, averaged and handed to the
// caller, so no more than two batches are held at once.
class Recalculation {
public:
    Recalculation(Database& db, const RecalculateOptions& options, const FieldSql& field, const BatchSink& store)
        : options_(options),
          store_(store),
          progress_(options, countMeasures(db)),
          keys_(db, sessionOrderSql(field)),
          rows_(db, field),
          workers_(options.workers < 0 ? RescorePool::allCores() : options.workers),
          pool_(workers_) {}

    Recalculated run() {
        startBatch();
        QString last;
        qint64 read = 0;
        while (keys_.next()) {
            const QString session = keys_.text(1);
            // Times that differ in letter case alone may sort together; a batch never ends between them.
            if (filling_->ids.size() >= static_cast<std::size_t>(std::max(1, options_.batchSize))
                && session.compare(last, Qt::CaseInsensitive) != 0)
                nextBatch();
            last = session;
            filling_->ids.push_back(keys_.value(0).toInt());
            if (++read % 1024 == 0) idle();
        }
        if (keys_.error() != 0) throw Error(keys_.error(), keys_.errorText());
        nextBatch();
        finish(*pending_, true);
        return std::move(done_);
    }

private:
    void idle() {
        BetweenStatements();
        progress_.update(static_cast<qint64>(pool_.finished()));
    }

    void startBatch() {
        filling_ = std::make_unique<SessionBatch>();
        filling_->parts.emplace_back();
    }

    void handOver(RescorePool::Batch& part) {
        pool_.submit(&part);
        pool_.waitUntil(2 * static_cast<std::size_t>(workers_) + 1, [this] { idle(); });
    }

    // The rows of the batch being filled, in stored order, their readings
    // handed to the workers a part at a time.
    void readRows() {
        SessionBatch& batch = *filling_;
        std::sort(batch.ids.begin(), batch.ids.end());
        batch.rows.reserve(batch.ids.size());
        rows_.read(batch.ids, [&](const Statement& row) {
            batch.rows.push_back(scoredOf(row));
            RescorePool::Batch& part = batch.parts.back();
            part.add(row.bytesView(1), row.bytesView(2), row.value(3).toFloat());
            if (part.size() == kPartSize) {
                handOver(part);
                batch.parts.emplace_back();
            }
            if (batch.rows.size() % 64 == 0) idle();
        });
        std::vector<int>().swap(batch.ids);
    }

    // The batch being filled is read and goes to the workers whole; the one
    // before it is done.
    void nextBatch() {
        readRows();
        handOver(filling_->parts.back());
        if (pending_) finish(*pending_);
        pending_ = std::move(filling_);
        startBatch();
    }

    // The results taken back in reading order, then the rows in stored order,
    // as the marks and averages of a whole file take them. The analysis is
    // reported complete, and shown, before the last batch is written.
    void finish(SessionBatch& batch, bool last = false) {
        std::size_t i = 0;
        for (const RescorePool::Batch& part : batch.parts) {
            pool_.waitFor(part, [this] { idle(); });
            for (const Rescored& r : part.results) apply(r, batch.rows[i++]);
        }
        if (last) {
            progress_.update(done_.rows + static_cast<qint64>(batch.rows.size()), true);
            BetweenStatements();  // the busy window paints the final count before the writing
        }
        std::sort(batch.rows.begin(), batch.rows.end(), [](const Scored& a, const Scored& b) { return a.id < b.id; });
        markBest(batch.rows);
        if (options_.averages) averageSessions(batch.rows, storedForm_);
        for (const Scored& s : batch.rows)
            if (s.averagesByLookup) done_.byLookup.push_back(s);
        done_.rows += static_cast<qint64>(batch.rows.size());
        store_(batch.rows);
        batch = SessionBatch();
    }

    const RecalculateOptions& options_;
    const BatchSink& store_;
    Progress progress_;
    Statement keys_;
    RowsInOrder rows_;
    StoredForm storedForm_;
    Recalculated done_;
    int workers_;
    // The batches outlive the pool, whose workers may hold their parts.
    std::unique_ptr<SessionBatch> pending_, filling_;
    RescorePool pool_;
};
}  // namespace

Recalculated RecalculateRows(Database& db, const RecalculateOptions& options, const FieldSql& field,
                             const BatchSink& store) {
    return Recalculation(db, options, field, store).run();
}

namespace {
// The session time of a row; none when the row is gone. Throws db::Error when
// the read fails.
std::optional<QDateTime> sessionTimeOf(Statement& when, int measureId) {
    when.reset();
    if (when.bind(1, measureId).next()) return when.value(0).toDateTime();
    if (when.error() != 0) throw Error(when.error(), when.errorText());
    return std::nullopt;
}
}  // namespace

void AverageByLookup(Database& db, const std::vector<Scored>& rows) {
    SessionAverageWriter writer(db);
    Statement when(db, QStringLiteral("SELECT SessionDate FROM Measures WHERE MeasureID = ?"));
    for (const Scored& s : rows) {
        if (!s.averagesByLookup) continue;
        try {
            if (const std::optional<QDateTime> session = sessionTimeOf(when, s.id)) writer.write(*session, s.eye);
        } catch (const Error& e) {
            // A session whose averages fail, read or written, keeps what it
            // has; the work that the system's end stopped does not go on.
            if (e.number() == err::Interrupted) throw;
        }
    }
}

}  // namespace db
