// Times UpgradeDatabase of a file in the oldest layout against its floor
// measured in the same run: the sqlite3 shell's VACUUM INTO of the file plus
// the shell reading every signal row (the floor of the recomputation inside).
// Usage: bench_upgrade [measures] [folder] (default 100000 measures in a
// temporary folder; an old.mdb already in the given folder is used as it is).
// Target on 8 cores: within 3 times the floor, the process under 200 MB. The
// floor and the upgrade alternate, round by round, so a busier spell of the
// machine meets both alike. Each upgraded file is read before it goes: it must
// carry the running program's version, every measure of the old file with a
// WS, and one best row for each session and eye.

#include "bench/BenchSupport.h"
#include "core/AppContext.h"
#include "database/engine/Database.h"
#include "database/engine/Statement.h"
#include "database/engine/Values.h"
#include "database/Schema.h"
#include "database/Upgrade.h"
#include "tests/support/LayoutFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {
// Old measures as the first program stored them: two of each eye a session
// (the same time), no session date, WS, calibration or averages.
bool fillOldest(const QString& path, int measures) {
    testing_db::writeLayout(path, testing_db::olderLayout({}));
    db::Database db;
    if (db.open(path, db::OpenMode::Exclusive, QString()) != 0) return false;
    QRandomGenerator noise(20090601);
    db.Execute(QStringLiteral("BEGIN"));
    db.Execute(QStringLiteral("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (2, 'Bench, Mark', 1, 1)"));
    const QDateTime start(QDate(2009, 6, 1), QTime(8, 0, 0));
    const bool filled = bench::insertRows(db, QStringLiteral(
        "INSERT INTO Measures (MeasureNumber, MeasureDate, PatientID, Eye, VTNSerialNumber, VTNSoftware, "
        "IOPG, IOPCC, CH, CRF, Pressure, Applanation) VALUES (?, ?, 1, ?, 'A1', '1.0', ?, ?, ?, ?, ?, ?)"),
        measures, [&](int i) -> QVariantList {
            const auto reading = testing_support::syntheticReading(i % 6);
            return {i % 2 + 1, start.addSecs(300LL * (i / 4)), (i / 2) % 2 ? "L" : "R", db::Single(14 + i % 10),
                    db::Single(15 + i % 7), db::Single(9 + i % 3), db::Single(10.5),
                    bench::noisySampleList(reading.pressure, noise), bench::noisySampleList(reading.applanation, noise)};
        });
    return filled && db.Execute(QStringLiteral("COMMIT")) == 0;
}

// The upgraded file, still open, against the old file's measures.
void checkUpgraded(db::Database& db, qint64 measures) {
    const db::ReadResult<std::int16_t> version = db::GetDatabaseVersion(db);
    bench::checkEqual(version.value, 100 * db::kProgramMajor + db::kProgramMinor,
                      QStringLiteral("the upgraded file's version"));
    bench::checkEqual(bench::countOf(db, QStringLiteral("SELECT COUNT(*) FROM Measures")), measures,
                      QStringLiteral("measures in the upgraded file"));
    bench::checkEqual(bench::countOf(db, QStringLiteral("SELECT COUNT(*) FROM Measures WHERE QualityIndex > 0")),
                      measures, QStringLiteral("measures of the upgraded file with a WS"));
    bench::checkOneBestRowEach(db, QStringLiteral("the upgraded file"));
}

double upgradeSeconds(const QString& old, const QString& work, qint64 measures) {
    QFile::remove(work);
    if (!QFile::copy(old, work)) return -1;
    db::Database db;
    QElapsedTimer timer;
    timer.start();
    const int rc = db::UpgradeDatabase(db, app::appContext(), work);
    const double seconds = timer.nsecsElapsed() / 1e9;
    bench::checkEqual(rc, 0, QStringLiteral("UpgradeDatabase's error number"));
    checkUpgraded(db, measures);
    db.Close();
    QFile::remove(work);
    return seconds;
}

qint64 oldMeasures(const QString& old) {
    db::Database db;
    if (db.open(old, db::OpenMode::Exclusive, QString()) != 0) return -1;
    return bench::countOf(db, QStringLiteral("SELECT COUNT(*) FROM Measures"));
}

double floorSeconds(const QString& old, const QString& copy) {
    QFile::remove(copy);
    const double vacuum = bench::shellSeconds(old, QStringLiteral("VACUUM INTO '%1'").arg(copy));
    QFile::remove(copy);
    const double read = bench::shellReadSignalsSeconds(old);
    return vacuum < 0 || read < 0 ? -1 : vacuum + read;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bench::Arguments args = bench::argumentsOf(argc, argv);
    const int measures = args.measures;
    const QString folder = args.folder;
    app::appContext().SharedDataFolder = folder + QLatin1Char('/');  // the practice names and backup switch
    const QString old = QDir(folder).filePath(QStringLiteral("old.mdb"));
    if (!QFileInfo::exists(old)) {
        if (!fillOldest(old, measures)) return 1;
        return bench::runAgainOnTheFilledFile(args);
    }
    std::printf("%d measures in the oldest layout, file %.0f MB, %d cores\n", measures,
                QFileInfo(old).size() / 1048576.0, QThread::idealThreadCount());
    const QString work = QDir(folder).filePath(QStringLiteral("upgraded.mdb"));
    const qint64 stored = oldMeasures(old);
    bench::checkEqual(stored, measures, QStringLiteral("measures in the old file"));
    double floor = 1e300, upgrade = 1e300;
    for (int round = 0; round < 2; ++round) {
        floor = std::min(floor, floorSeconds(old, work));
        upgrade = std::min(upgrade, upgradeSeconds(old, work, stored));
    }
    std::printf("floor, sqlite3 VACUUM INTO plus reading the signal rows: %.2f s\n", floor);
    std::printf("UpgradeDatabase: %.2f s, ratio %.2f (target <= 3)\n", upgrade, upgrade / floor);
    bench::printPeakMemory(200);
    return floor > 0 && upgrade > 0 ? 0 : 1;
}
