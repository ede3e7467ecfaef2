#include "tests/support/DatabaseFiles.h"

#include "core/AppContext.h"
#include "database/DatabasePassword.h"
#include "database/backup/BackupCopy.h"
#include "database/backup/BackupList.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FullDisk.h"
#include "database/engine/JetErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>

using namespace testing_db;

namespace {
const QString kPassword = QStringLiteral("Kept4Backups0");

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A database of some hundred kilobytes, closed.
class BackupCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        db::SetDatabasePassword(kPassword);
        source_ = folder_.file("vtn.mdb");
        db::Database db;
        createSeeded(source_, db);
        const int patient = addPatient(db, "Doe, Jane");
        for (int i = 0; i < 40; ++i)
            addMeasure(db, {.patientId = patient,
                            .sessionDate = QDateTime(QDate(2024, 3, 5), QTime(10, 0, i)),
                            .pressure = QString(4000, '7')});
    }
    void TearDown() override { db::SetDatabasePassword(QString()); }

    Folder folder_;
    QString source_;
};
}  // namespace

// A backup device with too little room, at many amounts of room: the copy
// fails, and nothing of the attempt stays in the folder, neither the temporary
// copy nor a journal the engine kept beside it.
TEST_F(BackupCopyTest, ACopyThatRunsOutOfRoomLeavesNothingOfItself) {
    const QString device = folder_.file("device");
    testing_support::FullDisk disk(device);
    const QString destination = device + "/vtn_20240315093012.mdb";
    int failed = 0;
    for (qint64 room = 0; room <= 256 * 1024; room += 16 * 1024) {
        SCOPED_TRACE("room " + std::to_string(room));
        disk.empty();
        disk.fill(room);
        const int error = db::MakeBackupCopy(source_, destination);
        if (error == 0) {
            disk.empty();
            EXPECT_EQ(db::CheckDatabaseWhole(destination), 0);
            QFile::remove(destination);
        } else {
            ++failed;
            EXPECT_EQ(error, db::err::DiskError) << "the full disk is the reason";
        }
        EXPECT_EQ(filesIn(device), QStringList{});
    }
    EXPECT_GT(failed, 0) << "the device never ran out of room";
}

// The next backup's clean-up of what interrupted backups left, run by another
// start at every moment: it never takes the temporary copy of a backup at
// work, so every backup is made.
TEST_F(BackupCopyTest, TheCleanUpOfAnotherStartNeverTakesTheCopyOfABackupAtWork) {
    const QString backups = folder_.file("Backup");
    QDir().mkpath(backups);
    const pid_t cleaner = testing_support::StartChild([&] {
        for (;;) db::RemoveInterruptedBackups(app::appContext(), backups, source_);
        return 0;
    });
    int made = 0;
    const int rounds = 20;
    for (int round = 0; round < rounds; ++round) {
        const QString destination = backups + QStringLiteral("/vtn_202403150930%1.mdb").arg(round % 60, 2, 10, QChar('0'));
        if (db::MakeBackupCopy(source_, destination) == 0) ++made;
        QFile::remove(destination);
    }
    ::kill(cleaner, SIGKILL);
    testing_support::WaitForChild(cleaner);
    EXPECT_EQ(made, rounds);
}
