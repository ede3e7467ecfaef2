#include "database/SessionAverages.h"

#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"
#include "database/engine/Statement.h"
#include "database/engine/Transaction.h"

#include <optional>
#include <vector>

namespace db {

namespace {
[[noreturn]] void emptyValue() { throw Error(err::NullNotAllowed, QStringLiteral("Invalid use of Null.")); }

float required(const std::optional<float>& value) {
    if (!value) emptyValue();
    return *value;
}

// The session's best row: the first marked one. The best row always counts, so
// an empty WS there is an empty value in a counted row.
const SessionMeasure* bestOf(const std::vector<SessionMeasure>& rows) {
    for (const SessionMeasure& r : rows)
        if (r.best) {
            if (!r.ws) emptyValue();
            return &r;
        }
    return nullptr;
}

// One set of averages (mode 1 intelligent, 0 straight); nothing when there is no
// best row to carry them or no row counted. Single-precision sums in stored order.
std::optional<AverageValues> averagesOf(const std::vector<SessionMeasure>& rows, int mode) {
    std::optional<double> bestWs;
    if (mode == 1) {
        const SessionMeasure* best = bestOf(rows);
        if (!best) return std::nullopt;
        bestWs = *best->ws;
    }
    float ws = 0, iopcc = 0, iopg = 0, ch = 0, crf = 0;
    int n = 0;
    for (const SessionMeasure& r : rows) {
        // An empty WS lies in no window: the intelligent averages pass such a row
        // over, the straight ones count it and fail on it.
        if (bestWs && (!r.ws || !(*bestWs - 1 <= *r.ws && *r.ws <= *bestWs))) continue;
        if (!r.ws) emptyValue();
        ws = static_cast<float>(static_cast<double>(ws) + *r.ws);  // a single sum of the double WS
        iopcc += required(r.iopcc);
        iopg += required(r.iopg);
        ch += required(r.ch);
        crf += required(r.crf);
        ++n;
    }
    if (n == 0 || !bestOf(rows)) return std::nullopt;
    const float count = static_cast<float>(n);
    return AverageValues{ws / count, iopcc / count, iopg / count, ch / count, crf / count};
}

// One mode where it can be computed: an empty value in a counted row (the
// only failure of the rows in memory) leaves the mode out, not the other one.
std::optional<AverageValues> computable(const std::vector<SessionMeasure>& rows, int mode) {
    try {
        return averagesOf(rows, mode);
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::optional<float> optionalSingle(const Statement& st, int column) {
    return st.isNull(column) ? std::nullopt : std::optional<float>(st.value(column).toFloat());
}

const QStringList kIntelligentFields{"IA_WS", "IA_IOPCC", "IA_IOPG", "IA_CH", "IA_CRF"};
const QStringList kStraightFields{"SA_WS", "SA_IOPCC", "SA_IOPG", "SA_CH", "SA_CRF"};
}  // namespace

AverageUpdates::AverageUpdates(Database& db, const QStringList& leading) : db_(db), leading_(leading) {}
AverageUpdates::~AverageUpdates() = default;

void AverageUpdates::run(const SessionAveragesResult& averages, const QVariantList& leadingValues) {
    if (!averages.intelligent && !averages.straight) return;
    const std::size_t kind = !averages.straight ? 0 : !averages.intelligent ? 1 : 2;
    if (!statements_[kind]) {
        QStringList fields = leading_;
        if (averages.intelligent) fields += kIntelligentFields;
        if (averages.straight) fields += kStraightFields;
        statements_[kind] = std::make_unique<Statement>(
            db_, QStringLiteral("UPDATE Measures SET %1 = ? WHERE MeasureID = ?").arg(fields.join(QStringLiteral(" = ?, "))));
    }
    QVariantList values = leadingValues;
    if (averages.intelligent) values += averages.intelligent->fieldValues();
    if (averages.straight) values += averages.straight->fieldValues();
    values << averages.measureId;
    Statement& update = *statements_[kind];
    update.reset();
    const int rc = update.bindAll(values).run();
    if (rc != 0) throw Error(rc, db_.lastErrorText());
}

// The statements of the session averages, prepared once per writer.
struct SessionStatements {
    explicit SessionStatements(Database& db)
        : rows(db, QStringLiteral("SELECT MeasureID, BestWeighted = -1, QualityIndex, IOPCC, IOPG, CH, CRF "
                                  "FROM Measures WHERE Eye = ? AND SessionDate = ? ORDER BY MeasureID")),
          updates(db) {}

    std::vector<SessionMeasure> read(const QDateTime& sessionDate, const QString& eye) {
        rows.reset();
        rows.bind(1, eye).bind(2, sessionDate);
        std::vector<SessionMeasure> result;
        while (rows.next()) {
            SessionMeasure r;
            r.measureId = rows.value(0).toInt();
            r.best = rows.value(1).toInt() != 0;
            if (!rows.isNull(2)) r.ws = rows.value(2).toDouble();
            r.iopcc = optionalSingle(rows, 3);
            r.iopg = optionalSingle(rows, 4);
            r.ch = optionalSingle(rows, 5);
            r.crf = optionalSingle(rows, 6);
            result.push_back(r);
        }
        if (rows.error() != 0) throw Error(rows.error(), rows.errorText());
        return result;
    }

    Statement rows;
    AverageUpdates updates;
};

SessionAverageWriter::SessionAverageWriter(Database& db) : st_(std::make_unique<SessionStatements>(db)) {}
SessionAverageWriter::~SessionAverageWriter() = default;

std::optional<SessionAveragesResult> AveragesOfSession(const std::vector<SessionMeasure>& rows) {
    SessionAveragesResult result{0, computable(rows, 1), computable(rows, 0)};
    if (!result.intelligent && !result.straight) return std::nullopt;
    // Either mode found the best row with its WS.
    result.measureId = bestOf(rows)->measureId;
    return result;
}

void SessionAverageWriter::write(const QDateTime& sessionDate, const QString& eye) {
    if (const auto averages = AveragesOfSession(st_->read(sessionDate, eye))) store(*averages);
}

void SessionAverageWriter::store(const SessionAveragesResult& averages) { st_->updates.run(averages); }

void WriteSessionAverages(Database& db, std::span<const SessionKey> sessions) {
    Transaction tx(db);
    if (tx.error() != 0) throw Error(tx.error(), db.lastErrorText());
    SessionAverageWriter writer(db);
    for (const SessionKey& s : sessions) writer.write(s.sessionDate, s.eye);
    const int rc = tx.commit();
    if (rc != 0) throw Error(rc, db.lastErrorText());
}

void CalculateSessionAverages(Database& db, const QDateTime& sessionDate, const QString& eye, int mode) {
    SessionStatements st(db);
    const std::vector<SessionMeasure> rows = st.read(sessionDate, eye);
    SessionAveragesResult result;
    (mode == 1 ? result.intelligent : result.straight) = averagesOf(rows, mode);
    if (!result.intelligent && !result.straight) return;
    result.measureId = bestOf(rows)->measureId;
    st.updates.run(result);
}

}  // namespace db
