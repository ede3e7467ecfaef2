#pragma once

#include <QString>
#include <QVariantList>
#include <QtGlobal>
#include <functional>

namespace db {

class Database;

struct RecalculateOptions {
    static RecalculateOptions withWorkers(int workers) {
        RecalculateOptions options;
        options.workers = workers;
        return options;
    }
    // Threads that analyse the readings: -1 one per core, 0 none (the calling
    // thread analyses). The results are the same, bit for bit, whatever the number.
    int workers = -1;
    // How far the analysis has come (readings done of all), on the calling
    // thread, every so often and once at the end.
    std::function<void(qint64 done, qint64 total)> progress;
    // Also the averages of every best row's session, written with its mark (the
    // upgrade of a file that had none): each mode's where that mode can be
    // computed; a mode that cannot leaves its fields as they are.
    bool averages = false;
    // Rows analysed, marked and written at a time: a batch ends at the first
    // change of session time after this many rows, so it holds whole sessions
    // and the memory used follows it rather than the file. The results are the
    // same, bit for bit, whatever the size.
    int batchSize = 8192;
};

// Computes WS and the tear-film value of every stored measure again from its
// stored signals, then marks the best measure (highest WS; on equal WS the first
// stored) of every session of a right or left eye ("R" or "L" exactly, with a
// SessionDate). Pending events run while it works, so a busy window keeps
// repainting. Rows are read once, in the calling thread, their signals analysed
// on worker threads, and each row is written back from the calling thread only
// when something changes, all in one transaction.
//
// A measure whose stored signals are not exactly 400 valid samples each, or
// whose analysis fails, keeps its WS and tear-film value (nothing is computed
// from another row's samples). A session never ends with more than one best
// row. Session averages are not rebuilt here. A failure throws db::Error with
// nothing changed; so does the system's end (StopAtEnd), with err::Interrupted
// within about a second, the worker threads stopped.
void RecalculateBestMeasures(Database& db, const RecalculateOptions& options = {});

}  // namespace db
