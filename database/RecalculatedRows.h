#pragma once

#include "database/BestMeasures.h"
#include "database/SessionAverages.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

namespace db {

class Database;

// One stored measure as the recomputation leaves it: what it read of the row
// (the signals go to the analysis and are dropped there) and what the row is to
// hold.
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

// How a row is written back, if at all: its mark alone, its scores and mark, or
// those with its session's averages. everyRow: the caller gives every row
// fields of its own, so none is left unwritten.
enum class RowWrite { None, Mark, Scores, ScoresAndAverages };
RowWrite RowWriteOf(const Scored& row, bool everyRow);

// The written TearFilmValue, QualityIndex and BestWeighted: stored values go back
// as they were, empty ones included.
QVariantList ScoreValues(const Scored& row);

// The SQL a field of the stored rows is read as: the field itself, or where the
// table does not hold the field yet (an upgrade), the value it is to get.
using FieldSql = std::function<QString(const QString& field)>;

// Receives one batch of rows: whole sessions (every row of a session time),
// scored, marked and, where asked, averaged; in MeasureID order within it.
using BatchSink = std::function<void(const std::vector<Scored>& rows)>;

// What is left once every batch is handed over: the number of rows read, and
// the best rows whose session averages are found by lookup (AverageByLookup)
// once everything is written.
struct Recalculated {
    qint64 rows = 0;
    std::vector<Scored> byLookup;
};

// Every row of Measures read once in the calling thread, in batches of whole
// sessions (options.batchSize), its signals analysed on the workers, the best
// row of every session marked and, with options.averages, the averages of every
// best row's session computed; each batch then goes to store. Memory follows
// the batch, not the file. Writes nothing itself. Throws db::Error on the
// engine's failure.
Recalculated RecalculateRows(Database& db, const RecalculateOptions& options, const FieldSql& field,
                             const BatchSink& store);

// The averages of the sessions whose time is not in the stored form, found by the
// session lookup on the rows as the table holds them now and written onto their
// best rows, each mode where it can be computed. A session that neither mode can
// average, or whose reading or writing fails, keeps what it has; a read or write
// that the system's end stops throws db::Error with err::Interrupted.
void AverageByLookup(Database& db, const std::vector<Scored>& rows);

// Between the statements of long work: lets the busy window repaint, and
// stops the work once the system's end is requested (StopIfEnding).
void BetweenStatements();

// A larger page cache while many rows are written: fewer spills of changed pages,
// each of which would cost a sync of the journal. It grows at the first write
// (grow()), not before: rows that are only read gain nothing from it, filling it
// from empty costs a fault for every page of fresh memory, and the sort of a
// query that starts while it is large may hold that much memory. Restored
// afterwards.
class LargerCache {
public:
    explicit LargerCache(Database& db) : db_(db) {}
    ~LargerCache();
    LargerCache(const LargerCache&) = delete;
    LargerCache& operator=(const LargerCache&) = delete;

    void grow();  // once; later calls do nothing

private:
    Database& db_;
    bool grown_ = false;
    qint64 previous_ = -2000;
};

}  // namespace db
