/*
 * Recalculates the stored measures inside one transaction. RecalculateRows hands over scored rows
 * in batches, store passes them one by one to a RowWriter, and the writer picks the narrowest
 * update that covers what changed. The rows named in byLookup get their averages afterwards,
 * before the commit.
 */
#include "database/BestMeasures.h"

#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"
#include "database/engine/SchemaSql.h"
#include "database/engine/Statement.h"
#include "database/engine/StopAtEnd.h"
#include "database/engine/Transaction.h"

#include "database/RecalculatedRows.h"
#include "database/SessionAverages.h"

namespace db {

namespace {
// Each row is written once, with all that changes: its score, its mark, the
// averages of a best row. A row with nothing to change is not written.
class RowWriter {
public:
    // The statements are prepared once here and reused for each row of the run.
    RowWriter(Database& db, LargerCache& cache)
        : db_(db),
          cache_(cache),
          full_(db, sql(QStringLiteral("TearFilmValue = ?, QualityIndex = ?, BestWeighted = ?"))),
          withAverages_(db, {"TearFilmValue", "QualityIndex", "BestWeighted"}),
          mark_(db, sql(QStringLiteral("BestWeighted = ?"))) {}

    void write(const Scored& s) {
        const RowWrite what = RowWriteOf(s, false);
        if (what == RowWrite::None) return;
        // The larger cache is taken only once the run has something to write.
        cache_.grow();
        switch (what) {
        // The dereference relies on RowWriteOf choosing this case only when s.averages is set.
        case RowWrite::ScoresAndAverages: withAverages_.run(*s.averages, ScoreValues(s)); break;
        case RowWrite::Scores: run(full_, ScoreValues(s), s.id); break;
        case RowWrite::Mark: run(mark_, {s.best}, s.id); break;
        case RowWrite::None: break;
        }
    }

private:
    static QString sql(const QString& sets) {
        return QStringLiteral("UPDATE Measures SET %1 WHERE MeasureID = ?").arg(sets);
    }
    // The id is bound last because the WHERE placeholder follows those of the SET list, so values
    // must come in the order of the columns there.
    void run(Statement& st, const QVariantList& values, int id) {
        st.reset();
        const int rc = st.bindAll(values + QVariantList{id}).run();
        if (rc != 0) throw Error(rc, db_.lastErrorText());
    }

    Database& db_;
    LargerCache& cache_;
    Statement full_;
    AverageUpdates withAverages_;
    Statement mark_;
};

void store(RowWriter& writer, const std::vector<Scored>& rows) {
    int written = 0;
    for (const Scored& s : rows) {
        writer.write(s);
        // The count starts anew with each batch: 130 rows pause after the 64th and the 128th.
        if (++written % 64 == 0) BetweenStatements();
    }
}
}  // namespace

void RecalculateBestMeasures(Database& db, const RecalculateOptions& options) {
    // Locals are destroyed in reverse order, so on a throw the writer's statements go before the
    // transaction, and the transaction before the cache.
    const StopAtEnd stop;
    LargerCache cache(db);
    Transaction tx(db);
    if (tx.error() != 0) throw Error(tx.error(), db.lastErrorText());
    RowWriter writer(db, cache);
    const Recalculated done =
        RecalculateRows(db, options, QuoteName, [&](const std::vector<Scored>& rows) { store(writer, rows); });
    AverageByLookup(db, done.byLookup);
    const int rc = tx.commit();
    if (rc != 0) throw Error(rc, db.lastErrorText());
}

}  // namespace db
