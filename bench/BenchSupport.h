#pragma once

// What the benchmarks share: the check of each measured answer, readings stored
// as the measuring window stores them, the sqlite3 shell timed on the same
// file, the process's peak memory.

#include "database/engine/Database.h"
#include "database/engine/Statement.h"
#include "tests/analysis/SyntheticReading.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <type_traits>
#include <utility>

namespace bench {

// The exit status of a benchmark whose measured work gave a wrong answer.
inline constexpr int kWrongAnswer = 2;

// A time means nothing when the work it measured went wrong, so every
// benchmark checks its answers: a wrong one is told on stderr and the run
// stops there with kWrongAnswer.
inline void check(bool right, const QString& what) {
    if (right) return;
    std::fflush(stdout);
    std::fprintf(stderr, "WRONG ANSWER: %s\n", qPrintable(what));
    std::exit(kWrongAnswer);  // runs the static destructors: scratchFolder()'s folder goes too
}

template <typename T>
QString answerText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) return value ? QStringLiteral("true") : QStringLiteral("false");
    else if constexpr (std::is_integral_v<T>) return QString::number(static_cast<qint64>(value));
    else if constexpr (std::is_floating_point_v<T>) return QString::number(static_cast<double>(value), 'g', 17);
    else return QLatin1Char('"') + QString(value) + QLatin1Char('"');
}

// check() for an answer that must equal what is known to be right; both are
// told when they differ.
template <typename T, typename U>
void checkEqual(const T& measured, const U& expected, const QString& what) {
    constexpr bool wholeNumbers = std::is_integral_v<T> && std::is_integral_v<U> && !std::is_same_v<T, bool>
                                  && !std::is_same_v<U, bool>;
    if constexpr (wholeNumbers) {
        if (std::cmp_equal(measured, expected)) return;  // a count against a size
    } else {
        if (measured == expected) return;
    }
    check(false, QStringLiteral("%1: %2, expected %3").arg(what, answerText(measured), answerText(expected)));
}

// A temporary folder for the whole run, removed when the process ends, also
// when a check stops it.
inline QString scratchFolder() {
    static QTemporaryDir folder;
    return folder.path();
}

// What a benchmark was asked for: [measures] [folder], by default 100000
// measures in a temporary folder.
struct Arguments {
    int measures = 100000;
    QString folder;
};

inline Arguments argumentsOf(int argc, char** argv) {
    Arguments a;
    if (argc > 1) a.measures = std::max(1, std::atoi(argv[1]));
    a.folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : scratchFolder();
    QDir().mkpath(a.folder);
    return a;
}

// The first column of the first row of a query on an open connection as a
// whole number (a count); -1 when the query fails or gives no row.
inline qint64 countOf(db::Database& db, const QString& sql, const QVariantList& values = {}) {
    db::Statement st(db, sql);
    st.bindAll(values);
    return st.next() ? st.value(0).toLongLong() : -1;
}

// A file whose best marks are right: one best row for each session of an eye.
inline void checkOneBestRowEach(db::Database& db, const QString& file) {
    checkEqual(countOf(db, QStringLiteral("SELECT COUNT(*) FROM Measures WHERE BestWeighted <> 0")),
               countOf(db, QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT SessionDate, Eye FROM Measures)")),
               file + QStringLiteral(": best rows, one for each session and eye"));
}

// Once its file is filled, a benchmark runs again in a process of its own, so
// the peak memory it reports is that of the timed work.
inline int runAgainOnTheFilledFile(const Arguments& a) {
    std::fflush(stdout);  // what this process said comes before what the other says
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
