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
#include "bench/BenchSupport.h"
#include "tests/analysis/SyntheticReading.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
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
    if (db.open(path, true, false, QString()) != 0) return -1;
    QElapsedTimer timer;
    timer.start();
    db::RecalculateBestMeasures(db, db::RecalculateOptions::withWorkers(workers));
    return timer.nsecsElapsed() / 1e9;
}

bool changeEveryStoredScore(const QString& path) {
    db::Database db;
    return db.open(path, true, false, QString()) == 0
           && db.Execute(QStringLiteral("UPDATE Measures SET QualityIndex = QualityIndex + 1")) == 0;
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
        if (db.open(path, true, false, QString()) != 0 || !fill(db, measures)) return 1;
        db.Close();
        return bench::runAgainOnTheFilledFile(args);
    }
    std::printf("%d measures, file %.0f MB, %d cores\n", measures, QFileInfo(path).size() / 1048576.0,
                QThread::idealThreadCount());
    const double floor = bench::fastestOf(3, [&] { return bench::shellReadSignalsSeconds(path); });
    const double parallel = bench::fastestOf(3, [&] { return recalculateSeconds(path, -1); });
    const double single = recalculateSeconds(path, 0);
    std::printf("floor, sqlite3 reading the signal rows: %.2f s\n", floor);
    std::printf("RecalculateBestMeasures, all cores: %.2f s, ratio %.2f (target <= 2)\n", parallel, parallel / floor);
    std::printf("RecalculateBestMeasures, calling thread only: %.2f s, ratio %.2f\n", single, single / floor);
    if (!changeEveryStoredScore(path)) return 1;
    const double rewrite = recalculateSeconds(path, -1);
    std::printf("every stored WS different (each row written back): %.2f s, ratio %.2f\n", rewrite, rewrite / floor);
    std::printf("peak memory: %ld MB (target < 200)\n", bench::peakMegabytes());
    return floor > 0 && parallel > 0 ? 0 : 1;
}
