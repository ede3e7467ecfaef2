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
// The process stays under 200 MB either way. Each floor and each run of the
// same work alternate, round by round, so a busier spell of the machine meets
// both alike.
//
// The answers are read back from the file after every run: the run with
// nothing to write leaves the file untouched (its change counter too); each writing floor moves every
// row's WS by one, and the writing run after it brings every row back to the
// values computed before. The file must hold as many measures as asked, with
// one best row for each session and eye after every run.

#include "database/BestMeasures.h"
#include "database/engine/Database.h"
#include "database/Schema.h"
#include "database/engine/Statement.h"
#include "database/engine/Transaction.h"
#include "database/engine/Values.h"
#include "bench/BenchSupport.h"
#include "tests/analysis/SyntheticReading.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>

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

// What the recomputation writes (WS, tear-film value, best mark), every row in
// key order folded into one number, each WS read less wsShift: equal numbers,
// equal rows.
struct Written {
    quint64 digest = 14695981039346656037ULL;
    qint64 rows = 0;
};

Written writtenRows(const QString& path, double wsShift = 0) {
    db::Database db;
    bench::check(db.open(path, db::OpenMode::Exclusive, QString()) == 0, QStringLiteral("the file cannot be opened"));
    Written w;
    db::Statement st(db, QStringLiteral("SELECT QualityIndex - ?, TearFilmValue, BestWeighted FROM Measures "
                                        "ORDER BY MeasureID"));
    st.bind(1, wsShift);
    while (st.next()) {
        for (int c = 0; c < 3; ++c) {
            const double v = st.isNull(c) ? -1e300 : st.value(c).toDouble();
            quint64 bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            w.digest = (w.digest ^ bits) * 1099511628211ULL;
        }
        w.rows += 1;
    }
    if (wsShift == 0) bench::checkOneBestRowEach(db, QStringLiteral("the file"));
    return w;
}

// The file's change counter, which SQLite moves with every transaction that
// writes to the file; 0 when it cannot be read.
quint32 changeCounter(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(24)) return 0;
    const QByteArray bytes = file.read(4);
    return bytes.size() == 4 ? qFromBigEndian<quint32>(bytes.constData()) : 0;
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
    const Written computed = writtenRows(path);
    bench::checkEqual(computed.rows, measures, QStringLiteral("measures in the file"));
    const auto unchanged = [&](const char* run, quint32 counterBefore) {
        bench::checkEqual(changeCounter(path), counterBefore,
                          QStringLiteral("%1 with nothing to write: the file's change counter").arg(QLatin1String(run)));
        bench::check(writtenRows(path).digest == computed.digest,
                     QStringLiteral("%1 with nothing to write changed stored values (a file left by an interrupted "
                                    "run? remove it)").arg(QLatin1String(run)));
    };
    double floor = 1e300, parallel = 1e300;
    for (int round = 0; round < 3; ++round) {
        floor = std::min(floor, bench::shellReadSignalsSeconds(path));
        const quint32 counter = changeCounter(path);
        parallel = std::min(parallel, recalculateSeconds(path, -1));
        unchanged("RecalculateBestMeasures on all cores", counter);
    }
    const quint32 counter = changeCounter(path);
    const double single = recalculateSeconds(path, 0);
    unchanged("RecalculateBestMeasures on the calling thread", counter);
    // Each writing floor leaves every score changed, so the run after it writes every row.
    double writeFloor = 1e300, rewrite = 1e300;
    for (int round = 0; round < 3; ++round) {
        writeFloor = std::min(writeFloor, shellRewriteSeconds(path));
        bench::check(writtenRows(path, 1).digest == computed.digest,
                     QStringLiteral("the writing floor did not move every WS by one"));
        rewrite = std::min(rewrite, recalculateSeconds(path, -1));
        bench::check(writtenRows(path).digest == computed.digest,
                     QStringLiteral("the writing run did not bring every row back to the values computed"));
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
