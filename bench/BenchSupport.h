#pragma once

// What the database benchmarks share: readings stored as the measuring window
// stores them, the sqlite3 shell timed on the same file, the process's peak memory.

#include "database/engine/Database.h"
#include "database/engine/Statement.h"
#include "tests/analysis/SyntheticReading.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace bench {

// What a benchmark was asked for: [measures] [folder], by default 100000
// measures in a temporary folder.
struct Arguments {
    int measures = 100000;
    QString folder;
    std::shared_ptr<QTemporaryDir> temporary;
};

inline Arguments argumentsOf(int argc, char** argv) {
    Arguments a;
    if (argc > 1) a.measures = std::max(1, std::atoi(argv[1]));
    if (argc > 2) {
        a.folder = QString::fromLocal8Bit(argv[2]);
    } else {
        a.temporary = std::make_shared<QTemporaryDir>();
        a.folder = a.temporary->path();
    }
    QDir().mkpath(a.folder);
    return a;
}

// Once its file is filled, a benchmark runs again in a process of its own, so
// the peak memory it reports is that of the timed work.
inline int runAgainOnTheFilledFile(const Arguments& a) {
    return QProcess::execute(QCoreApplication::applicationFilePath(), {QString::number(a.measures), a.folder});
}

// One curve as a SampleList text, each value moved by a little noise.
inline QString noisySampleList(const std::array<std::int16_t, analysis::kSampleCount>& samples,
                               QRandomGenerator& noise) {
    QStringList parts;
    parts.reserve(static_cast<int>(samples.size()));
    for (std::int16_t v : samples) {
        const int value = v + static_cast<int>(noise.bounded(5)) - 2;
        parts << (value >= 0 ? QStringLiteral(" %1").arg(value) : QString::number(value));
    }
    return parts.join(QLatin1Char(','));
}

// Runs one INSERT for each of `count` rows with the values valuesOf(i) gives;
// false at the first that fails.
inline bool insertRows(db::Database& db, const QString& sql, int count,
                       const std::function<QVariantList(int)>& valuesOf) {
    db::Statement insert(db, sql);
    for (int i = 0; i < count; ++i) {
        insert.reset();
        if (insert.bindAll(valuesOf(i)).run() != 0) {
            std::fprintf(stderr, "insert failed: %s\n", qPrintable(insert.errorText()));
            return false;
        }
    }
    return true;
}

// Seconds the sqlite3 shell takes to run sql on the file, its output dropped; -1 on failure.
inline double shellSeconds(const QString& path, const QString& sql) {
    QProcess shell;
    shell.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("sqlite3"), {path, sql});
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0) return -1;
    return timer.nsecsElapsed() / 1e9;
}

// The floor of a recomputation: the shell reading every signal row.
inline double shellReadSignalsSeconds(const QString& path) {
    return shellSeconds(path, QStringLiteral("SELECT MeasureID, Pressure, Applanation, IOPG FROM Measures"));
}

// The process's own high-water mark of resident memory (the kernel's count).
inline long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// The line every benchmark ends with; target in MB, 0 for none.
inline void printPeakMemory(long targetMegabytes = 0) {
    const long peak = peakMegabytes();
    if (targetMegabytes > 0)
        std::printf("peak memory (process high-water mark): %ld MB (target < %ld)%s\n", peak, targetMegabytes,
                    peak < targetMegabytes ? "" : "  MISSED");
    else
        std::printf("peak memory (process high-water mark): %ld MB\n", peak);
}

// Seconds an open connection takes to run sql with its values bound and step
// through every row, reading each column: the floor of work that runs a query
// on a connection already open.
inline double querySeconds(db::Database& db, const QString& sql, const QVariantList& values = {}) {
    QElapsedTimer timer;
    timer.start();
    db::Statement st(db, sql);
    st.bindAll(values);
    while (st.next())
        for (int c = 0; c < st.columnCount(); ++c) st.bytes(c);
    if (st.error() != 0) return -1;
    return timer.nsecsElapsed() / 1e9;
}

// Milliseconds a piece of window work takes, the events it posted (repaints) handled.
inline double millisecondsWithEvents(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

// The fastest of a few runs: the others met a busier machine.
inline double fastestOf(int rounds, const std::function<double()>& run) {
    double fastest = 1e300;
    for (int i = 0; i < rounds; ++i) fastest = std::min(fastest, run());
    return fastest;
}

}  // namespace bench
