#include "tests/support/DatabaseFiles.h"

#include "database/FileBuiltBeside.h"
#include "database/NewDatabase.h"
#include "database/StructureCheck.h"
#include "database/engine/JetErrors.h"
#include "database/engine/Recordset.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FullDisk.h"

#include <QDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <random>

using namespace testing_db;

namespace {
long long rowsOf(db::Database& db, const QString& table) {
    return testing_db::rowsOf(db, "SELECT count(*) AS n FROM " + table).field("n").toLongLong();
}

// What a first start needs of the file: the current layout, both groups, the
// five races and the version row.
void expectComplete(const QString& path) {
    db::Database db;
    ASSERT_EQ(db.open(path, db::OpenMode::ReadOnly, QString()), 0);
    EXPECT_EQ(db::CheckDatabaseStructure(db).value, 1);
    EXPECT_EQ(rowsOf(db, "Groups"), 2);
    EXPECT_EQ(rowsOf(db, "Races"), 5);
    EXPECT_EQ(rowsOf(db, "Version"), 1);
}

QStringList hiddenFilesIn(const QString& folder) {
    return QDir(folder).entryList({".*"}, QDir::Files | QDir::Hidden);
}
}  // namespace

TEST(NewDatabase, AFileThatCannotBeWrittenWholeLeavesNothingAndTheOldFileInPlace) {
    Folder folder;
    const QString path = folder.file("vtn.mdb");
    writeFile(path, "a user's old data");
    {
        testing_support::FileSizeLimit full(8192);  // room for a page or two, not for the layout
        EXPECT_THROW(db::CreateNewDatabase(path, db::NewDatabaseRows::Defaults), db::Error);
    }
    EXPECT_EQ(fileBytes(path), "a user's old data") << "moved aside only for a complete new file";
    EXPECT_EQ(QDir(folder.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"vtn.mdb"});

    db::CreateNewDatabase(path, db::NewDatabaseRows::Defaults);
    expectComplete(path);
    EXPECT_EQ(QDir(folder.dir.path()).entryList({"vtn.replaced-*.mdb"}, QDir::Files).size(), 1);
}

// A first start on a disk with little room left, at many amounts of room:
// the file is made complete, or the reason is the full disk's (never a number
// of what failed after the engine gave the transaction up), and nothing of the
// attempt stays in the folder.
TEST(NewDatabase, ANearlyFullDiskGivesTheFullDiskAsTheReasonAndLeavesNothing) {
    Folder folder;
    const QString diskFolder = folder.file("disk");
    testing_support::FullDisk disk(diskFolder);
    const QString path = diskFolder + "/vtn.mdb";
    int failed = 0;
    for (qint64 room = 0; room <= 128 * 1024; room += 4096) {
        SCOPED_TRACE("room " + std::to_string(room));
        disk.empty();
        disk.fill(room);
        try {
            db::CreateNewDatabase(path, db::NewDatabaseRows::Defaults);
            disk.empty();
            expectComplete(path);
            QFile::remove(path);
        } catch (const db::Error& e) {
            ++failed;
            EXPECT_EQ(e.number(), db::err::DiskError) << e.what();
        }
        EXPECT_EQ(QDir(diskFolder).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }
    EXPECT_GT(failed, 0) << "the disk never ran out of room";
}

// Another start cleaning up beside the database at every moment (each new
// FileBuiltBeside removes what killed builds left): the files of a build at
// work are never taken from it, so every first start makes its file.
TEST(NewDatabase, ACleanUpByAnotherStartNeverTakesTheFileOfABuildAtWork) {
    Folder folder;
    const QString path = folder.file("vtn.mdb");
    const pid_t cleaner = testing_support::StartChild([&] {
        for (;;) db::FileBuiltBeside another(path);
        return 0;
    });
    int made = 0;
    for (int round = 0; round < 40; ++round) {
        try {
            db::CreateNewDatabase(path, db::NewDatabaseRows::Defaults);
            ++made;
        } catch (const db::Error& e) {
            ADD_FAILURE() << "round " << round << ": " << e.number() << " " << e.what();
        }
        QFile::remove(path);
    }
    ::kill(cleaner, SIGKILL);
    testing_support::WaitForChild(cleaner);
    EXPECT_EQ(made, 40);
}

// First starts killed with SIGKILL at random moments of making the file: the
// file is then missing or complete, never empty or half filled, and the next
// one removes what the killed one left.
TEST(NewDatabase, AKilledCreationLeavesNoFileOrACompleteOne) {
    Folder folder;
    const QString path = folder.file("vtn.mdb");
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = testing_support::StartChild([&] {
            for (;;) {
                QFile::remove(path);
                db::CreateNewDatabase(path, db::NewDatabaseRows::Defaults);
            }
            return 0;
        });
        QThread::usleep(std::uniform_int_distribution<int>(1000, 60000)(random));
        ::kill(child, SIGKILL);
        ASSERT_EQ(testing_support::WaitForChild(child), -1);

        if (QFile::exists(path)) {
            expectComplete(path);
            QFile::remove(path);
        }
        db::CreateNewDatabase(path, db::NewDatabaseRows::Defaults);  // the next first start
        expectComplete(path);
        EXPECT_TRUE(hiddenFilesIn(folder.dir.path()).isEmpty()) << hiddenFilesIn(folder.dir.path()).join(" ").toStdString();
        QFile::remove(path);
    }
}
