// Times a scheduled backup (close, quick check of the file, compaction into a
// private file, quick check of the copy, write to disk, rename, rotation,
// reopen) of a database of realistic measures against its floor in the same
// run: the same steps done with the system's tools, the sqlite3 shell's quick
// check and VACUUM INTO of the file, its quick check of the copy and sync(1)
// of the copy. Usage: bench_backup [measures] [folder]; default 100000
// measures in a temporary folder (a bench.mdb already in the given folder is
// used as it is). Each round times the floor and the backup one after the
// other, so its ratio pairs the two (the machine as busy for both); the
// headline is the median of the rounds' ratios. Target: at most 1.2. Each
// round's backup must be made, the file open again after it, and the copy
// must open with the password and hold every measure of the file.

#include "bench/BenchSupport.h"
#include "core/AppContext.h"
#include "core/SettingsCatalog.h"
#include "database/backup/Backup.h"
#include "database/engine/Database.h"
#include "database/DatabasePassword.h"
#include "database/MeasurementDatabase.h"
#include "database/Schema.h"
#include "database/engine/Statement.h"
#include "database/engine/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
// One curve of 400 samples as the measuring window stores it: a smooth pulse
// with a little noise, values as text joined by ",".
QString curveText(int measure, double height, double centre) {
    QStringList values;
    values.reserve(400);
    for (int i = 0; i < 400; ++i) {
        const double x = (i - centre) / 45.0;
        const int v = static_cast<int>(height * std::exp(-x * x)) + (measure * 7 + i * 13) % 5;
        values << (v >= 0 ? QStringLiteral(" %1").arg(v) : QString::number(v));
    }
    return values.join(',');
}

QString parameterText(int measure) {
    QStringList values;
    for (int i = 0; i < 37; ++i) values << QString::number((measure % 97) * 0.013 + i * 1.25, 'f', 3);
    return values.join(',');
}

bool fill(const QString& path, int measures) {
    db::CreateNewDatabase(path);
    db::Database db;
    if (db.open(path, db::OpenMode::Exclusive, QString()) != 0) return false;
    db::FillDefaultValues(db);
    db::Transaction tx(db);
    db.Execute(QStringLiteral("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (2, 'Bench, Mark', 1, 1)"));
    const qint64 patient = db.lastInsertId();
    db::Statement insert(db, QStringLiteral(
        "INSERT INTO Measures (MeasureNumber, MeasureDate, SessionDate, PatientID, Eye, VTNSerialNumber, VTNSoftware, "
        "PCSoftware, IOPG, IOPCC, QualityIndex, Pressure, Applanation, Indexes) "
        "VALUES (?, ?, ?, ?, ?, 'A1234', '2.3', '5.02', ?, ?, ?, ?, ?, ?)"));
    const QDateTime start(QDate(2012, 6, 4), QTime(8, 0, 0));
    for (int i = 0; i < measures; ++i) {
        const QDateTime session = start.addSecs(900LL * (i / 8));
        insert.reset();
        insert.bindAll({i % 4 + 1, session.addSecs(i % 8), session, patient, (i / 4) % 2 ? "L" : "R",
                        14.0 + i % 9, 15.0 + i % 7, 5.0 + i % 6, curveText(i, 900 + i % 50, 200),
                        curveText(i + 1, 700, 150 + i % 20), parameterText(i)});
        if (insert.run() != 0) {
            std::fprintf(stderr, "insert failed: %s\n", qPrintable(insert.errorText()));
            return false;
        }
    }
    tx.commit();
    return true;
}

// Runs a program, its output dropped; whether it ran and said what was expected.
bool ran(const QString& program, const QStringList& arguments, const QByteArray& expected = {}) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    return expected.isEmpty() || process.readAllStandardOutput().trimmed() == expected;
}

// The floor: the backup's own steps with the system's tools.
double floorSeconds(const QString& source, const QString& copy) {
    QFile::remove(copy);
    QElapsedTimer timer;
    timer.start();
    const bool done = ran(QStringLiteral("sqlite3"), {source, QStringLiteral("PRAGMA quick_check")}, "ok")
                      && ran(QStringLiteral("sqlite3"), {source, QStringLiteral("VACUUM INTO '%1'").arg(copy)})
                      && ran(QStringLiteral("sqlite3"), {copy, QStringLiteral("PRAGMA quick_check")}, "ok")
                      && ran(QStringLiteral("sync"), {copy});
    const double seconds = timer.nsecsElapsed() / 1e9;
    QFile::remove(copy);
    return done ? seconds : -1;
}

// The measures in the file at path, opened with the password.
qint64 storedMeasures(const QString& path) {
    db::Database db;
    if (db.open(path, db::OpenMode::Exclusive, db::DatabasePassword()) != 0) return -1;
    return bench::countOf(db, QStringLiteral("SELECT COUNT(*) FROM Measures"));
}

double backupSeconds(db::Database& connection, const QString& path, const QDateTime& when, qint64 measures) {
    app::WriteSetting(app::appContext(), app::settings::DBLastBackup, "0");
    db::BackupOptions options;
    options.clock = [when] { return when; };
    QElapsedTimer timer;
    timer.start();
    const db::BackupOutcome outcome = db::BackupDatabase(connection, app::appContext(), path, options);
    const double seconds = timer.nsecsElapsed() / 1e9;
    bench::check(outcome.status == db::BackupStatus::Made, QStringLiteral("the backup was not made"));
    bench::checkEqual(outcome.reopenError, 0, QStringLiteral("the error of the file's reopening after the backup"));
    bench::checkEqual(storedMeasures(outcome.file), measures, QStringLiteral("measures in the backup copy"));
    return seconds;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int measures = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 100000;
    const QString folder = argc > 2 ? QString(argv[2]) : bench::scratchFolder();
    QDir().mkpath(folder);
    app::appContext().SharedDataFolder = folder + '/';
    db::SetDatabasePassword(QStringLiteral("Bench4Backup1"));
    const QString path = QDir(folder).filePath(QStringLiteral("bench.mdb"));

    if (!QFileInfo::exists(path)) {
        QElapsedTimer filling;
        filling.start();
        if (!fill(path, measures)) return 1;
        std::printf("filled %d measures in %.1f s\n", measures, filling.nsecsElapsed() / 1e9);
    }
    std::printf("database: %.0f MB\n", QFileInfo(path).size() / 1048576.0);
    const qint64 stored = storedMeasures(path);
    bench::checkEqual(stored, measures, QStringLiteral("measures in the file"));
    db::Database connection;
    if (db::OpenMeasurementDatabase(connection, path) != 0) return 1;

    struct Round {
        double floor, backup;
        double ratio() const { return backup / floor; }
    };
    std::vector<Round> rounds;
    QDateTime when(QDate(2024, 3, 15), QTime(9, 30, 12));
    for (int round = 1; round <= 5; ++round) {
        db::CloseMeasurementDatabase(connection);  // the shell needs the file free
        const double floor = floorSeconds(path, QDir(folder).filePath(QStringLiteral("shell-copy.mdb")));
        if (db::OpenMeasurementDatabase(connection, path) != 0) return 1;
        const double backup = backupSeconds(connection, path, when = when.addDays(1), stored);
        bench::check(floor > 0, QStringLiteral("the system's tools failed on the file"));
        rounds.push_back({floor, backup});
        std::printf("round %d: floor (sqlite3 quick check, VACUUM INTO, quick check of the copy, sync) %.2f s, "
                    "BackupDatabase %.2f s, ratio %.2f\n",
                    round, floor, backup, rounds.back().ratio());
    }
    std::sort(rounds.begin(), rounds.end(), [](const Round& a, const Round& b) { return a.ratio() < b.ratio(); });
    const Round& median = rounds[rounds.size() / 2];
    std::printf("median round: floor %.2f s, backup %.2f s, ratio %.2f (target <= 1.2)\n", median.floor,
                median.backup, median.ratio());
    db::CloseMeasurementDatabase(connection);
    bench::printPeakMemory();
    return 0;
}
