// Times RecalculateBestMeasures over a database of realistic measures against
// floors measured in the same run with the sqlite3 shell on the same file.
// Usage: bench_database [measures] [folder] (default 100000 measures in a
// temporary folder; a bench.mdb already in the given folder is used as it is).
//
// The file is first brought to the state the measuring sessions leave (WS,
// tear-film values and best rows as stored). Two runs make the headline:
// - nothing to write (the start-up recomputation after a program update),
//   against the shell reading the same signal rows; target <= 2 on 8 cores;
// - every stored WS different, so every row is written back, against the shell
//   reading the same rows and writing each back (one UPDATE that reads both
//   signals of every row and changes its WS); target <= 3.
// The process stays under 200 MB either way.

#include "database/BestMeasures.h"
#include "database/engine/Database.h"
#include "database/Schema.h"
#include "database/engine/Statement.h"
#include "database/engine/Transaction.h"
#include "database/engine/Values.h"
#include "bench/BenchSupport.h"
#include "tests/analysis/SyntheticReading.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {
bool fill(db::Database& db, int measures) {
    QRandomGenerator noise(20240305);
    db::Transaction tx(db);
    db.Execute(QStringLiteral("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (2, 'Bench, Mark', 1, 1)"));
    const qint64 patient = db.lastInsertId();
    const QDateTime start(QDate(2015, 1, 5), QTime(9, 0, 0));
    const bool filled = bench::insertRows(db, QStringLiteral(
        "INSERT INTO Measures (MeasureNumber, MeasureDate, SessionDate, PatientID, Eye, VTNSerialNumber, VTNSoftware, "
        "PCSoftware, IOPG, QualityIndex, Pressure, Applanation) VALUES (?, ?, ?, ?, ?, 'A1234', '2.3', '5.02', ?, 0, ?, ?)"),
        measures, [&](int i) -> QVariantList {
            const auto reading = testing_support::syntheticReading(i % 6);
            const QDateTime session = start.addSecs(600LL * (i / 8));  // sessions of four measures per eye
            return {i % 4 + 1, session.addSecs(i % 8), session, patient, (i / 4) % 2 ? "L" : "R",
                    db::Single(14 + (i % 10)), bench::noisySampleList(reading.pressure, noise),
                    bench::noisySampleList(reading.applanation, noise)};
        });
    if (!filled) return false;
    if (tx.commit() != 0) return false;
    db::RecalculateBestMeasures(db);  // the values the measuring sessions stored
    return true;
}

double recalculateSeconds(const QString& path, int workers) {
    db::Database db;
    if (db.open(path, db::OpenMode::Exclusive, QString()) != 0) return -1;
    QElapsedTimer timer;
    timer.start();
    db::RecalculateBestMeasures(db, db::RecalculateOptions::withWorkers(workers));
    return timer.nsecsElapsed() / 1e9;
}

// The floor of the writing run, which also leaves every stored WS different
// from what the recomputation finds: each row's signals read, the row written
// back with the fields the recomputation writes, one changed.
double shellRewriteSeconds(const QString& path) {
    return bench::shellSeconds(path, QStringLiteral(
        "UPDATE Measures SET QualityIndex = QualityIndex + 1, TearFilmValue = TearFilmValue, "
        "BestWeighted = BestWeighted WHERE length(Pressure) + length(Applanation) + IOPG IS NOT NULL"));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bench::Arguments args = bench::argumentsOf(argc, argv);
    const int measures = args.measures;
    const QString path = args.folder + QStringLiteral("/bench.mdb");
    if (!QFileInfo::exists(path)) {
        db::CreateNewDatabase(path);
        db::Database db;
        if (db.open(path, db::OpenMode::Exclusive, QString()) != 0 || !fill(db, measures)) return 1;
        db.Close();
        return bench::runAgainOnTheFilledFile(args);
    }
    std::printf("%d measures, file %.0f MB, %d cores\n", measures, QFileInfo(path).size() / 1048576.0,
                QThread::idealThreadCount());
    const double floor = bench::fastestOf(3, [&] { return bench::shellReadSignalsSeconds(path); });
    const double parallel = bench::fastestOf(3, [&] { return recalculateSeconds(path, -1); });
    const double single = recalculateSeconds(path, 0);
    // Each writing floor leaves every score changed, so the run after it writes every row.
    double writeFloor = 1e300, rewrite = 1e300;
    for (int round = 0; round < 3; ++round) {
        writeFloor = std::min(writeFloor, shellRewriteSeconds(path));
        rewrite = std::min(rewrite, recalculateSeconds(path, -1));
    }
    std::printf("floor, sqlite3 reading the signal rows: %.2f s\n", floor);
    std::printf("floor, sqlite3 reading the rows and writing each back: %.2f s\n", writeFloor);
    std::printf("RecalculateBestMeasures, all cores, nothing to write: %.2f s, ratio %.2f (target <= 2)\n", parallel,
                parallel / floor);
    std::printf("RecalculateBestMeasures, all cores, every row written back: %.2f s, ratio %.2f (target <= 3)\n",
                rewrite, rewrite / writeFloor);
    std::printf("RecalculateBestMeasures, calling thread only, nothing to write: %.2f s, ratio %.2f\n", single,
                single / floor);
    bench::printPeakMemory(200);
    return floor > 0 && parallel > 0 && writeFloor > 0 ? 0 : 1;
}
