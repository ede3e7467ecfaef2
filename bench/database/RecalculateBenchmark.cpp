// Times RecalculateBestMeasures over a database of realistic measures against
// its floor measured in the same run: the sqlite3 shell reading the same signal
// rows. Usage: bench_database [measures] [folder] (default 100000 measures in a
// temporary folder; a bench.mdb already in the given folder is used as it is).
// Target on 8 cores: within 2 times the floor, the process under 200 MB.
//
// The file is first brought to the state the measuring sessions leave (WS,
// tear-film values and best rows as stored), so the timed runs are the start-up
// recomputation after a program update. The run where every stored WS differs
// (each row written back) is timed too.

#include "database/BestMeasures.h"
#include "database/engine/Database.h"
#include "database/Schema.h"
#include "database/engine/Statement.h"
#include "database/engine/Transaction.h"
#include "database/engine/Values.h"
#include "tests/analysis/SyntheticReading.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {
QString sampleList(const std::array<std::int16_t, analysis::kSampleCount>& samples, QRandomGenerator& noise) {
    QStringList parts;
    parts.reserve(static_cast<int>(samples.size()));
    for (std::int16_t v : samples) {
        const int value = v + static_cast<int>(noise.bounded(5)) - 2;
        parts << (value >= 0 ? QStringLiteral(" %1").arg(value) : QString::number(value));
    }
    return parts.join(QLatin1Char(','));
}

bool fill(db::Database& db, int measures) {
    QRandomGenerator noise(20240305);
    db::Transaction tx(db);
    db.Execute(QStringLiteral("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (2, 'Bench, Mark', 1, 1)"));
    const qint64 patient = db.lastInsertId();
    db::Statement insert(db, QStringLiteral(
        "INSERT INTO Measures (MeasureNumber, MeasureDate, SessionDate, PatientID, Eye, VTNSerialNumber, VTNSoftware, "
        "PCSoftware, IOPG, QualityIndex, Pressure, Applanation) VALUES (?, ?, ?, ?, ?, 'A1234', '2.3', '5.02', ?, 0, ?, ?)"));
    const QDateTime start(QDate(2015, 1, 5), QTime(9, 0, 0));
    for (int i = 0; i < measures; ++i) {
        const auto reading = testing_support::syntheticReading(i % 6);
        const QDateTime session = start.addSecs(600LL * (i / 8));  // sessions of four measures per eye
        insert.reset();
        insert.bindAll({i % 4 + 1, session.addSecs(i % 8), session, patient, (i / 4) % 2 ? "L" : "R",
                        db::Single(14 + (i % 10)), sampleList(reading.pressure, noise),
                        sampleList(reading.applanation, noise)});
        if (insert.run() != 0) {
            std::fprintf(stderr, "insert failed: %s\n", qPrintable(insert.errorText()));
            return false;
        }
    }
    if (tx.commit() != 0) return false;
    db::RecalculateBestMeasures(db);  // the values the measuring sessions stored
    return true;
}

long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

double shellReadSeconds(const QString& path) {
    QProcess shell;
    shell.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("sqlite3"),
                {path, QStringLiteral("SELECT MeasureID, Pressure, Applanation, IOPG FROM Measures")});
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0) return -1;
    return timer.nsecsElapsed() / 1e9;
}

double recalculateSeconds(const QString& path, int workers) {
    db::Database db;
    if (db.open(path, true, false, QString()) != 0) return -1;
    QElapsedTimer timer;
    timer.start();
    db::RecalculateBestMeasures(db, {.workers = workers, .progress = {}});
    return timer.nsecsElapsed() / 1e9;
}

bool changeEveryStoredScore(const QString& path) {
    db::Database db;
    return db.open(path, true, false, QString()) == 0
           && db.Execute(QStringLiteral("UPDATE Measures SET QualityIndex = QualityIndex + 1")) == 0;
}

double best(int rounds, const std::function<double()>& run) {
    double fastest = 1e300;
    for (int i = 0; i < rounds; ++i) fastest = std::min(fastest, run());
    return fastest;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int measures = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    QTemporaryDir temporary;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    const QString path = folder + QStringLiteral("/bench.mdb");
    if (!QFileInfo::exists(path)) {
        // Filled in a process of its own, so the peak memory below is the recomputation's.
        db::CreateNewDatabase(path);
        db::Database db;
        if (db.open(path, true, false, QString()) != 0 || !fill(db, measures)) return 1;
        db.Close();
        return QProcess::execute(QCoreApplication::applicationFilePath(), {QString::number(measures), folder});
    }
    std::printf("%d measures, file %.0f MB, %d cores\n", measures, QFileInfo(path).size() / 1048576.0,
                QThread::idealThreadCount());
    const double floor = best(3, [&] { return shellReadSeconds(path); });
    const double parallel = best(3, [&] { return recalculateSeconds(path, -1); });
    const double single = recalculateSeconds(path, 0);
    std::printf("floor, sqlite3 reading the signal rows: %.2f s\n", floor);
    std::printf("RecalculateBestMeasures, all cores: %.2f s, ratio %.2f (target <= 2)\n", parallel, parallel / floor);
    std::printf("RecalculateBestMeasures, calling thread only: %.2f s, ratio %.2f\n", single, single / floor);
    if (!changeEveryStoredScore(path)) return 1;
    const double rewrite = recalculateSeconds(path, -1);
    std::printf("every stored WS different (each row written back): %.2f s, ratio %.2f\n", rewrite, rewrite / floor);
    std::printf("peak memory: %ld MB (target < 200)\n", peakMegabytes());
    return floor > 0 && parallel > 0 ? 0 : 1;
}
