#include "tests/support/DatabaseFiles.h"
#include "tests/database/BackupList.h"

#include "core/AppContext.h"
#include "core/SettingsCatalog.h"
#include "database/DatabasePassword.h"
#include "database/MeasurementDatabase.h"
#include "database/backup/Backup.h"
#include "database/engine/Database.h"
#include "database/engine/Recordset.h"
#include "database/engine/Transaction.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScriptedPrompts.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <random>

using namespace testing_db;

namespace {
const QString kPassword = QStringLiteral("Killed4Copies");
constexpr int kMeasures = 120;

// "0001=<file name>" for each listed backup.
QStringList backupList() {
    QStringList listed;
    for (const QString& key : backupKeys()) listed << key + "=" + QFileInfo(backupListed(key)).fileName();
    return listed;
}

// The scheduled backup of the open database on the given day, its messages
// answered by script; the database is closed afterwards and the day moves on.
db::BackupStatus recordBackup(db::Database& connection, const QString& path, QDateTime& day) {
    testing_support::ScriptedPrompts prompts;
    db::BackupOptions options;
    options.clock = [&] { return day; };
    options.reports = db::ReportsThrough(prompts);
    const db::BackupStatus status = db::BackupDatabase(connection, app::appContext(), path, options).status;
    db::CloseMeasurementDatabase(connection);
    day = day.addDays(1);
    return status;
}

long long measuresIn(const QString& path, const QString& password) {
    db::Database file;
    if (file.open(path, db::OpenMode::ReadOnly, password) != 0) return -1;
    return testing_db::rowsOf(file, "SELECT count(*) AS n FROM Measures").field("n").toLongLong();
}
}  // namespace

// Backups killed with SIGKILL at random moments: afterwards the database holds
// every row, and the next backup leaves exactly the two listed copies in the
// folder, whole, and nothing an interrupted backup wrote.
TEST(BackupKill, AKilledBackupLosesNoRowAndLeavesNoUnlistedCopyAfterTheNextOne) {
    Folder folder;
    const QString savedShared = app::appContext().SharedDataFolder;
    app::appContext().SharedDataFolder = folder.dir.path() + "/";
    db::SetDatabasePassword(kPassword);
    const QString path = folder.file("vtn.mdb");
    {
        db::Database db;
        createSeeded(path, db);
        const int patient = addPatient(db, "Doe, Jane");
        db::Transaction rows(db);
        for (int i = 0; i < kMeasures; ++i)
            addMeasure(db, {.patientId = patient,
                            .sessionDate = QDateTime(QDate(2024, 3, 5), QTime(10, 0)).addSecs(i),
                            .pressure = QString(1000, '5')});
        ASSERT_EQ(rows.commit(), 0);
    }
    const QString backups = folder.file("Backup");
    QDateTime day(QDate(2024, 3, 15), QTime(9, 30, 12));
    // One backup on record before the kills: until a backup is recorded, a copy
    // that a killed first backup renamed into place but never listed cannot be
    // told from a file the user keeps in the folder, and it is kept by design.
    {
        db::Database connection;
        ASSERT_EQ(db::OpenMeasurementDatabase(connection, path), 0);
        ASSERT_EQ(recordBackup(connection, path, day), db::BackupStatus::Made);
    }
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const QDateTime start = day;
        const pid_t child = testing_support::StartChild([&] {
            testing_support::ScriptedPrompts prompts;
            db::Database connection;
            if (db::OpenMeasurementDatabase(connection, path) != 0) return 2;
            db::BackupOptions options;
            options.reports = db::ReportsThrough(prompts);
            QDateTime now = start;
            options.clock = [&] { return now; };
            for (;;) {
                db::BackupDatabase(connection, app::appContext(), path, options);
                now = now.addDays(1);
            }
        });
        QThread::usleep(std::uniform_int_distribution<int>(2000, 120000)(random));
        ::kill(child, SIGKILL);
        ASSERT_EQ(testing_support::WaitForChild(child), -1) << "the child was killed at work";
        day = day.addDays(100);

        db::Database connection;
        ASSERT_EQ(db::OpenMeasurementDatabase(connection, path), 0);
        ASSERT_EQ(testing_db::rowsOf(connection, "PRAGMA integrity_check").field("integrity_check").toString(), "ok");
        ASSERT_EQ(testing_db::rowsOf(connection, "SELECT count(*) AS n FROM Measures").field("n").toLongLong(), kMeasures);
        ASSERT_EQ(recordBackup(connection, path, day), db::BackupStatus::Made);

        const QStringList listed = backupList();
        QStringList files = QDir(backups).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        ASSERT_EQ(listed.size(), 2) << listed.join(" ").toStdString();
        EXPECT_TRUE(listed[0].startsWith("0001=") && listed[1].startsWith("0002="));
        QStringList listedFiles{listed[0].mid(5), listed[1].mid(5)};
        listedFiles.sort();
        EXPECT_EQ(files, listedFiles) << files.join(" ").toStdString();
        for (const QString& copy : files) EXPECT_EQ(measuresIn(QDir(backups).filePath(copy), kPassword), kMeasures);
    }
    db::SetDatabasePassword(QString());
    app::appContext().SharedDataFolder = savedShared;
}
