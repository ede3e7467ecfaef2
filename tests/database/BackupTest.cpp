/*
 * Runs backups of a small seeded database in a temporary folder and checks four things after each:
 * the copies, the record in the settings, the messages shown and the state of the working
 * connection. The fixture replaces the clock, the progress display and the prompts, so a test
 * moves time by changing now_ and reads what happened from events_ and script_. A made scheduled
 * backup becomes key 0001 and pushes the previous one to 0002. The shared data folder and the
 * password belong to the whole process, so TearDown puts them back.
 */
#include "tests/support/DatabaseFiles.h"
#include "tests/database/BackupList.h"

#include "core/AppContext.h"
#include "core/DayNumbers.h"
#include "core/IniFile.h"
#include "core/SettingsCatalog.h"
#include "database/backup/Backup.h"
#include "database/engine/Database.h"
#include "database/DatabasePassword.h"
#include "database/engine/JetErrors.h"
#include "database/MeasurementDatabase.h"
#include "database/engine/Recordset.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/file.h>
#include <unistd.h>

using namespace testing_db;
using app::settings::DBBackupFolder;
using app::settings::DBBackupFreq;
using app::settings::DBLastBackup;
using app::settings::DBLastBackupFileName;

namespace {
const QString kPassword = QStringLiteral("Kept4Backups0");

// Hidden entries are included because temporary copies start with a dot, and sorting by name lets
// tests compare whole lists. A folder that does not exist gives an empty list.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

long long countRows(db::Database& db, const QString& table) {
    return testing_db::rowsOf(db, "SELECT count(*) AS n FROM " + table).field("n").toLongLong();
}

// The file is held by this program: another exclusive open is refused.
bool heldExclusively(db::Database& connection, const QString& path) {
    // Both halves are needed: an open connection might hold the file only shared, and a refusal
    // alone might come from some other holder.
    db::Database other;
    return connection.isOpen() && other.open(path, db::OpenMode::Exclusive, kPassword) == db::err::NoPermission;
}
}  // namespace

// Gives a test an open, seeded database with its own settings file and backup folder. Everything
// the backup would ask of the outside world goes through options_, whose callbacks refer back to
// the fixture's members.
class BackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedShared_ = app::appContext().SharedDataFolder;
        // Settings.ini and the default backup folder are both found through this path, so it must
        // be set before anything reads or writes a setting.
        app::appContext().SharedDataFolder = folder_.dir.path() + "/";
        db::SetDatabasePassword(kPassword);
        dbPath_ = folder_.file("vtn.mdb");
        {
            // The inner block ends the seeding connection before OpenMeasurementDatabase takes the
            // file for itself.
            db::Database db;
            createSeeded(dbPath_, db);
            patientId_ = addPatient(db, "Doe, Jane");
            // IOPcc runs from 10 to 15, so the newest row can be recognised in a copy by its 15.
            for (int i = 0; i < 6; ++i)
                addMeasure(db, {.patientId = patientId_,
                                .eye = i % 2 ? "L" : "R",
                                .sessionDate = QDateTime(QDate(2024, 3, 5), QTime(10, 15, i)),
                                .iopcc = 10.0 + i});
        }
        ASSERT_EQ(db::OpenMeasurementDatabase(connection_, dbPath_), 0);
        // Reads now_ at the time of the call, so a test that changes now_ also changes what the
        // next backup sees.
        options_.clock = [this] { return now_; };
        options_.progress.hideSplash = [this] { events_ << "splash"; };
        options_.progress.showBusy = [this](const QString& text) { events_ << "busy: " + text; };
        options_.progress.hideBusy = [this] { events_ << "idle"; };
        options_.reports = db::ReportsThrough(script_);
    }
    void TearDown() override {
        // The connection is closed while the password and the shared folder still have the values
        // it was opened with.
        db::CloseMeasurementDatabase(connection_);
        db::SetDatabasePassword(QString());
        app::appContext().SharedDataFolder = savedShared_;
    }

    QString defaultFolder() const { return folder_.file("Backup"); }
    QString lastBackupText(const QDateTime& when) const { return app::DayNumberText(app::ToDayNumber(when)); }
    // Moves the clock before the backup and leaves it there even when no copy is made. The steps
    // add up: calls with 0, 1 and 1 give copies stamped on the 15th, 16th and 17th.
    db::BackupOutcome backupDaysLater(int days) {
        now_ = now_.addDays(days);
        return db::BackupDatabase(connection_, app::appContext(), dbPath_, options_);
    }

    // Members are destroyed in reverse order, so the folder outlives the connection to the file
    // inside it.
    Folder folder_;
    db::Database connection_;
    QString dbPath_;
    int patientId_ = 0;
    QString savedShared_;
    QDateTime now_{QDate(2024, 3, 15), QTime(9, 30, 12)};
    db::BackupOptions options_;
    QStringList events_;
    testing_support::ScriptedPrompts script_;
};

TEST_F(BackupTest, ADueBackupIsACompactedCopyThatOpensWithThePasswordAndHoldsTheSameRows) {
    // Others may read the working file here, so that the test can show the copy dropping that
    // right: 0644 becomes 0640.
    QFile::setPermissions(dbPath_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const db::BackupOutcome outcome = db::BackupDatabase(connection_, app::appContext(), dbPath_, options_);

    ASSERT_EQ(outcome.status, db::BackupStatus::Made);
    EXPECT_EQ(outcome.file, defaultFolder() + "/vtn_20240315093012.mdb");
    EXPECT_EQ(filesIn(defaultFolder()), QStringList{"vtn_20240315093012.mdb"});  // no temporary file left
    // The mask is needed because Qt also reports the current user's own rights, and execute bits
    // are of no interest here.
    const QFile::Permissions access = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                                      QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ(QFileInfo(outcome.file).permissions() & access,
              QFileInfo(dbPath_).permissions() & access & ~(QFile::ReadOther | QFile::WriteOther));
    // The splash screen goes before the busy text appears, and the idle event shows that the
    // display was ended again.
    EXPECT_EQ(events_, (QStringList{"splash", "busy: Backing up database...", "idle"}));
    EXPECT_TRUE(script_.shown().isEmpty());

    db::Database copy;
    // The copy demands the password although the working file carries none, which the check of
    // carriesPassword() below confirms.
    EXPECT_EQ(copy.open(outcome.file, db::OpenMode::ReadOnly, QString()), db::err::WrongPassword);
    ASSERT_EQ(copy.open(outcome.file, db::OpenMode::ReadOnly, kPassword), 0);
    EXPECT_EQ(countRows(copy, "Measures"), 6);
    EXPECT_EQ(countRows(copy, "Patients"), countRows(connection_, "Patients"));
    // Descending keys put the last seeded measure first: i = 5 gives 10 + 5 = 15.
    EXPECT_FLOAT_EQ(testing_db::rowsOf(copy, "SELECT IOPCC FROM Measures ORDER BY MeasureID DESC").field("IOPCC").toFloat(),
                    15.0f);

    // The working file is open again, exclusively, and still carries no password.
    EXPECT_EQ(outcome.reopenError, 0);
    EXPECT_TRUE(heldExclusively(connection_, dbPath_));
    EXPECT_FALSE(connection_.carriesPassword().value);
    EXPECT_EQ(app::ReadSetting(app::appContext(), DBLastBackup), lastBackupText(now_));
    EXPECT_EQ(backupListed("0001"), outcome.file);
    EXPECT_EQ(backupListed("0002"), "");
}

TEST_F(BackupTest, WhenNoneIsDueNothingIsCopiedAndTheConnectionIsLeftAlone) {
    // The 7-day case lies 6 days and 3 hours back, which is six midnights. The daily case lies 8
    // hours back, at 01:30:12 on the same day, so no midnight has passed.
    const struct { const char* frequency; QDateTime last; } cases[] = {
        {"0", QDateTime()},
        {"0", now_.addYears(-3)},
        {"7", now_.addDays(-6).addSecs(-3 * 3600)},
        {"1", now_.addSecs(-8 * 3600)},
    };
    for (const auto& c : cases) {
        app::WriteSetting(app::appContext(), DBBackupFreq, c.frequency);
        // An invalid date is stored as "0", meaning no backup on record. Even that does not make
        // one due while the frequency is 0.
        app::WriteSetting(app::appContext(), DBLastBackup, c.last.isValid() ? lastBackupText(c.last) : "0");
        // A backup that runs reopens the working file afterwards, so the handle is compared to
        // show that this connection was not touched.
        sqlite3* before = connection_.handle();
        EXPECT_EQ(db::BackupDatabase(connection_, app::appContext(), dbPath_, options_).status, db::BackupStatus::NotDue) << c.frequency;
        EXPECT_EQ(connection_.handle(), before);
        EXPECT_FALSE(QFileInfo::exists(defaultFolder()));
    }
    EXPECT_TRUE(events_.isEmpty());
}

// The third backup moves the second to 0002 and pushes the first off the list. Its file must go
// with its entry, or the folder would grow by one copy a day.
TEST_F(BackupTest, ThreeBackupsInARowKeepExactlyTheTwoNewest) {
    app::WriteSetting(app::appContext(), DBBackupFreq, "1");
    const QString first = backupDaysLater(0).file;
    const QString second = backupDaysLater(1).file;
    EXPECT_EQ(backupListed("0001"), second);
    EXPECT_EQ(backupListed("0002"), first);
    const db::BackupOutcome third = backupDaysLater(1);

    ASSERT_EQ(third.status, db::BackupStatus::Made);
    EXPECT_EQ(filesIn(defaultFolder()), (QStringList{"vtn_20240316093012.mdb", "vtn_20240317093012.mdb"}));
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_EQ(backupListed("0001"), third.file);
    EXPECT_EQ(backupListed("0002"), second);
    EXPECT_EQ(backupKeys(), (QStringList{"0001", "0002"}));
    EXPECT_EQ(app::ReadSetting(app::appContext(), DBLastBackup), lastBackupText(now_));
    EXPECT_TRUE(heldExclusively(connection_, dbPath_));
}

TEST_F(BackupTest, TheLegacyKeyTakesThePlaceOfThePreviousCopyOnce) {
    // No file is created at this path: the old entry is taken over as text, whether or not the
    // copy exists.
    const QString legacy = folder_.file("Old backups/vtn_20190101080000.mdb");
    app::WriteSetting(app::appContext(), DBLastBackupFileName, legacy);
    const QString first = backupDaysLater(0).file;

    EXPECT_EQ(backupListed("0001"), first);
    EXPECT_EQ(backupListed("0002"), legacy);
    app::IniFile ini;
    ini.setPath(app::SettingsFilePath(app::appContext()));
    ini.setSection("Main");
    QStringList mainKeys;
    std::int32_t count = 0;
    ini.EnumerateKey(mainKeys, count);
    // The old key must be gone after the first backup. If it stayed, it could take place 0002
    // again at the next one, where the first backup now belongs.
    EXPECT_FALSE(mainKeys.contains("DBLastBackupFileName"));

    const QString second = backupDaysLater(1).file;
    EXPECT_EQ(backupListed("0001"), second);
    EXPECT_EQ(backupListed("0002"), first);
}

// A path in the settings is no licence to delete. Of the entries that drop off the list, the one
// removed is a file in the backup folder whose name has the form of this database's scheduled
// copies.
TEST_F(BackupTest, ASettingsFileNamingOtherFilesDeletesNothingButTheOwnDroppedCopy) {
    QDir().mkpath(defaultFolder());
    QDir().mkpath(folder_.file("elsewhere"));
    const QString own = defaultFolder() + "/vtn_20240101000000.mdb";
    const QStringList foreign{
        dbPath_,
        folder_.file("elsewhere/vtn_20240102000000.mdb"),
        defaultFolder() + "/../elsewhere/vtn_20240103000000.mdb",
        defaultFolder() + "/vtn_20240101000000_5.02.mdb",
        defaultFolder() + "/other_20240101000000.mdb",
        defaultFolder() + "/notes.txt",
    };
    for (const QString& name : foreign)
        if (!QFileInfo::exists(name)) writeFile(name, "keep me");
    writeFile(own, "dropped from the list");
    const QString newest = defaultFolder() + "/vtn_20240314093012.mdb";
    writeFile(newest, "the copy before");
    app::IniFile ini;
    ini.setPath(app::SettingsFilePath(app::appContext()));
    ini.setSection(app::settings::BackupsSection);
    // The newest copy stands at 0001 and again at 0003. The first entry becomes the previous copy
    // and the second drops off, so deleting by dropped entry alone would remove a file that is
    // still listed.
    QStringList listed{newest, own, newest};
    listed << foreign;
    for (int i = 0; i < listed.size(); ++i) {
        // Keys have four digits with leading zeros; the nine entries become 0001 to 0009.
        ini.setKey(QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')));
        ini.setValue(listed[i]);
    }

    const db::BackupOutcome outcome = backupDaysLater(0);

    ASSERT_EQ(outcome.status, db::BackupStatus::Made);
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_TRUE(QFileInfo::exists(newest)) << "listed again, but it stays the previous copy";
    for (const QString& name : foreign) EXPECT_TRUE(QFileInfo::exists(name)) << name.toStdString();
    EXPECT_EQ(backupKeys(), (QStringList{"0001", "0002"}));
    EXPECT_EQ(backupListed("0002"), newest);
    EXPECT_TRUE(heldExclusively(connection_, dbPath_));
}

TEST_F(BackupTest, AnotherProgramHoldingTheFileGetsNoBackupAndTheDateStays) {
    // This day number lies about 366 days before now_, so a backup is due and the refusal cannot
    // be mistaken for NotDue.
    app::WriteSetting(app::appContext(), DBLastBackup, "45000.5");
    // The fixture's own hold must end first, or the second connection could not open the file
    // exclusively.
    db::CloseMeasurementDatabase(connection_);
    db::Database otherProgram;
    ASSERT_EQ(otherProgram.open(dbPath_, db::OpenMode::Exclusive, kPassword), 0);

    const db::BackupOutcome outcome = db::BackupDatabase(connection_, app::appContext(), dbPath_, options_);

    EXPECT_EQ(outcome.status, db::BackupStatus::DatabaseHeld);
    EXPECT_TRUE(filesIn(defaultFolder()).isEmpty());
    EXPECT_EQ(app::ReadSetting(app::appContext(), DBLastBackup), "45000.5");
    EXPECT_TRUE(backupKeys().isEmpty());
    EXPECT_TRUE(events_.isEmpty());
    // It tried to open the file again, and says so since the other holder refuses it.
    EXPECT_EQ(outcome.reopenError, db::err::NoPermission);
    ASSERT_EQ(script_.shown().size(), 1);
    EXPECT_EQ(script_.shown()[0].text, db::ReopenAfterBackupFailedText(db::err::NoPermission));
    EXPECT_EQ(script_.shown()[0].icon, app::MsgIcon::Critical);
    EXPECT_FALSE(connection_.isOpen());

    otherProgram.Close();
    // Since the failed attempt left the date alone, the backup is still due and succeeds at once.
    // It starts from a closed connection and ends with an open one.
    EXPECT_EQ(db::BackupDatabase(connection_, app::appContext(), dbPath_, options_).status, db::BackupStatus::Made);
    EXPECT_TRUE(heldExclusively(connection_, dbPath_));
}

TEST_F(BackupTest, TheBackupDeviceIsAskedForUntilItIsThereOrTheUserCancels) {
    int checks = 0;
    // Answers no twice and yes on the third call, which matches the two Retry answers queued
    // below. The folder is checked on each call, so a retry must ask about the same one.
    options_.deviceReady = [&](const QString& folder) {
        events_ << "device";
        EXPECT_EQ(folder, defaultFolder());
        return ++checks > 2;
    };
    script_.answer(app::MsgResult::Retry);
    script_.answer(app::MsgResult::Retry);
    EXPECT_EQ(db::BackupDatabase(connection_, app::appContext(), dbPath_, options_).status, db::BackupStatus::Made);
    EXPECT_EQ(events_, (QStringList{"splash", "device", "device", "device", "busy: Backing up database...", "idle"}));
    ASSERT_EQ(script_.shown().size(), 2);
    for (const auto& shown : script_.shown()) {
        EXPECT_EQ(shown.text, "Please install the selected backup device or choose a new one in Options.");
        EXPECT_EQ(shown.buttons, app::MsgButtons::RetryCancel);
        EXPECT_EQ(shown.icon, app::MsgIcon::Critical);
        EXPECT_EQ(shown.title, "Veltrano");
    }

    // Cancel: no copy, the date stays, so the next start asks again.
    const QString dateBefore = app::ReadSetting(app::appContext(), DBLastBackup);
    const QStringList filesBefore = filesIn(defaultFolder());
    // The device is now missing for good, so the single Cancel answer is what ends the loop.
    options_.deviceReady = [](const QString&) { return false; };
    script_.clear();
    script_.answer(app::MsgResult::Cancel);
    const db::BackupOutcome cancelled = backupDaysLater(1);
    EXPECT_EQ(cancelled.status, db::BackupStatus::Cancelled);
    EXPECT_EQ(script_.shown().size(), 1);
    EXPECT_EQ(app::ReadSetting(app::appContext(), DBLastBackup), dateBefore);
    EXPECT_EQ(filesIn(defaultFolder()), filesBefore);
    EXPECT_EQ(cancelled.reopenError, 0);
    EXPECT_TRUE(heldExclusively(connection_, dbPath_));
}

TEST_F(BackupTest, TheDefaultDeviceTestFindsAFolderThatCannotBeEntered) {
    // Root passes folder permissions, so the folder below would count as ready and no prompt would
    // appear.
    if (::geteuid() == 0) GTEST_SKIP() << "root enters every folder";
    const QString device = folder_.file("usb");
    QDir().mkpath(device + "/backup");
    app::WriteSetting(app::appContext(), DBBackupFolder, device + "/backup");
    // Read without execute permission lets the folder be listed but not entered, so a test that
    // only asks whether it exists would pass it.
    QFile::setPermissions(device + "/backup", QFile::ReadOwner);
    script_.answer(app::MsgResult::Cancel);
    EXPECT_EQ(db::BackupDatabase(connection_, app::appContext(), dbPath_, options_).status, db::BackupStatus::Cancelled);
    EXPECT_TRUE(script_.wasShown(db::kBackupDeviceMissingText));
    // The rights are given back so that the temporary folder can be cleaned up.
    QFile::setPermissions(device + "/backup", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(BackupTest, ACopyThatCannotBeMadeKeepsTheEarlierCopiesTheDateAndTheOpenDatabase) {
    const QString kept = folder_.file("kept");
    QDir().mkpath(kept);
    app::WriteSetting(app::appContext(), DBBackupFolder, kept);
    const QString older = backupDaysLater(0).file;
    const QString newer = backupDaysLater(1).file;
    // Together with the 6 seeded measures this makes 26, the count checked after each failure.
    for (int i = 0; i < 20; ++i)  // more than the full device holds
        addMeasure(connection_, {.patientId = patientId_,
                                        .sessionDate = QDateTime(QDate(2024, 3, 6), QTime(11, 0, i)),
                                        .pressure = QString(4000, '7')});

    // A configured folder that is missing falls back to the default one. With a file in that place
    // the fallback fails too, and the message names the default folder, not the configured one.
    writeFile(defaultFolder(), "a file where the default folder would be");
    const QString readOnly = folder_.file("read-only");
    QDir().mkpath(readOnly);
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    const QString fullDevice = folder_.file("full");
    testing_support::FullDisk full(fullDevice);
    // Leaves no room at all on the small device, so the copy fails there while the settings, which
    // lie elsewhere, could still be written.
    full.fill(0);
    const auto told = [](const QString& folder, const QString& reason) {
        return "The database could not be backed up to the folder \"" + folder + "\". " + reason +
               "The earlier backups are kept.";
    };
    // The reported folder differs from the configured one in the first case alone. The disk reason
    // is given just for the full device; the other two messages carry no reason.
    const struct { const char* what; QString configured; QString reported; QString message; const char* skip; } cases[] = {
        {"unplugged folder, a file in the default's place", folder_.file("unplugged"), defaultFolder(),
         told(defaultFolder(), ""), nullptr},
        {"full device", fullDevice, fullDevice, told(fullDevice, "The disk is full or cannot be written. "),
         full.mounted() ? nullptr : "cannot mount a tmpfs"},
        {"folder without write permission", readOnly, readOnly, told(readOnly, ""),
         ::geteuid() == 0 ? "root writes anywhere" : nullptr},
    };
    for (const auto& c : cases) {
        if (c.skip) {
            // Not GoogleTest's skip marker: CTest would count the whole test as
            // skipped and hide failures of the cases that did run.
            std::cout << "case left out: " << c.what << " (" << c.skip << ")\n";
            continue;
        }
        SCOPED_TRACE(c.what);
        app::WriteSetting(app::appContext(), DBBackupFolder, c.configured);
        // Taken after the folder setting is written, so a difference later can only come from the
        // backup.
        const QByteArray settingsBefore = fileBytes(app::SettingsFilePath(app::appContext()));
        script_.clear();

        // The clock moves on a day per case, and since failures do not change the stored date,
        // each case is due.
        const db::BackupOutcome outcome = backupDaysLater(1);

        EXPECT_EQ(outcome.status, db::BackupStatus::CopyFailed);
        ASSERT_EQ(script_.shown().size(), 1);
        EXPECT_EQ(script_.shown()[0].text.toStdString(), c.message.toStdString());
        EXPECT_EQ(script_.shown()[0].icon, app::MsgIcon::Exclamation);
        EXPECT_EQ(fileBytes(app::SettingsFilePath(app::appContext())), settingsBefore);  // date and list unchanged
        EXPECT_TRUE(QFileInfo::exists(older));
        EXPECT_TRUE(QFileInfo::exists(newer));
        // In the first case the reported path is a plain file, so there is no folder to look into.
        if (QFileInfo(c.reported).isDir()) {
            EXPECT_EQ(QDir(c.reported).entryList(QDir::Files | QDir::Hidden), QStringList{}) << "nothing left behind";
        }
        EXPECT_EQ(outcome.reopenError, 0);
        EXPECT_TRUE(heldExclusively(connection_, dbPath_));
        EXPECT_EQ(countRows(connection_, "Measures"), 26);
    }
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// 64 KiB of damage in the middle of a file of 400 measures: neither kind of
// backup copies it; the user is told that the database is damaged, and the
// good older copies, the list and the date stay as they were.
TEST_F(BackupTest, ADamagedDatabaseIsToldAndNeverTakesThePlaceOfAGoodCopy) {
    const QString older = backupDaysLater(0).file;
    const QString newer = backupDaysLater(1).file;
    // One transaction around the 400 rows spares a commit for each of them.
    ASSERT_EQ(connection_.Execute("BEGIN"), 0);
    // Each row carries 3200 characters of signal, about 1.28 million in all, so the middle of the
    // file lies far from its first pages.
    for (int i = 0; i < 400; ++i)
        addMeasure(connection_, {.patientId = patientId_,
                                 .sessionDate = QDateTime(QDate(2024, 4, 1), QTime(8, 0)).addSecs(i * 60),
                                 .pressure = QString(1600, '7'),
                                 .applanation = QString(1600, '8')});
    ASSERT_EQ(connection_.Execute("COMMIT"), 0);
    // The file is closed before its bytes are changed and opened again afterwards, so the backup
    // reads the damage and not pages this connection had in its cache.
    db::CloseMeasurementDatabase(connection_);
    damageMiddle(dbPath_);
    // Opening succeeds in spite of the damage, so the backup's own check has to find it.
    ASSERT_EQ(db::OpenMeasurementDatabase(connection_, dbPath_), 0) << "the first pages are whole";
    const QByteArray settingsBefore = fileBytes(app::SettingsFilePath(app::appContext()));
    const QStringList filesBefore = filesIn(defaultFolder());
    const QString told = "The database \"" + dbPath_ + "\" is damaged (error 3343), so it has not been backed up. "
                         "The earlier backups are kept.";

    const db::BackupOutcome scheduled = backupDaysLater(1);
    EXPECT_EQ(scheduled.status, db::BackupStatus::DatabaseDamaged);
    EXPECT_EQ(script_.messages(), QStringList{told});
    EXPECT_EQ(script_.shown().back().icon, app::MsgIcon::Exclamation);
    EXPECT_EQ(scheduled.reopenError, 0);
    EXPECT_TRUE(heldExclusively(connection_, dbPath_));

    // The backup before an upgrade takes no connection and opens the file by its path, so the
    // fixture's exclusive hold has to end first.
    db::CloseMeasurementDatabase(connection_);
    script_.clear();
    const db::BackupOutcome beforeUpgrade = db::BackupDatabaseBeforeUpgrade(app::appContext(), dbPath_, 501, options_);
    EXPECT_EQ(beforeUpgrade.status, db::BackupStatus::DatabaseDamaged);
    EXPECT_EQ(script_.messages(), QStringList{told});

    EXPECT_EQ(fileBytes(app::SettingsFilePath(app::appContext())), settingsBefore) << "date and list unchanged";
    EXPECT_EQ(filesIn(defaultFolder()), filesBefore) << "no copy, and both good ones kept";
    EXPECT_EQ(backupListed("0001"), newer);
    EXPECT_EQ(backupListed("0002"), older);
}

TEST_F(BackupTest, ACopyBeforeAnUpgradeCarriesTheOldVersionAndIsNeverRotated) {
    db::CloseMeasurementDatabase(connection_);
    // Each reading moves the clock and returns the new time. The first, 09:30:13, goes into the
    // name; the second, 09:30:14, becomes the recorded date, and the check of now_ shows that
    // there were exactly two.
    options_.clock = [this] { return now_ = now_.addSecs(1); };  // every reading a second later

    const db::BackupOutcome outcome = db::BackupDatabaseBeforeUpgrade(app::appContext(), dbPath_, 410, options_);

    ASSERT_EQ(outcome.status, db::BackupStatus::Made);
    EXPECT_EQ(outcome.file, defaultFolder() + "/vtn_20240315093013_4.10.mdb");
    EXPECT_EQ(app::ReadSetting(app::appContext(), DBLastBackup), lastBackupText(now_)) << "taken after the copy";
    EXPECT_EQ(now_.time(), QTime(9, 30, 14));
    // The copy is kept off the list, which is why rotation cannot drop it. The date is still
    // recorded, so the scheduled backup counts from it.
    EXPECT_TRUE(backupKeys().isEmpty());
    EXPECT_TRUE(events_.isEmpty());
    EXPECT_FALSE(connection_.isOpen());
    {
        db::Database copy;
        ASSERT_EQ(copy.open(outcome.file, db::OpenMode::ReadOnly, kPassword), 0);
        EXPECT_EQ(countRows(copy, "Measures"), 6);
    }
    // A copy of the same name is replaced; scheduled backups never delete it.
    options_.clock = [this] { return now_; };
    now_ = QDateTime(QDate(2024, 3, 15), QTime(9, 30, 13));
    // Plain text takes the place of the copy, so a valid database at that path afterwards proves
    // that it was written anew.
    writeFile(outcome.file, "an older copy of the same second");
    EXPECT_EQ(db::BackupDatabaseBeforeUpgrade(app::appContext(), dbPath_, 410, options_).file, outcome.file);
    EXPECT_TRUE(db::IsValidDatabase(outcome.file));
    ASSERT_EQ(db::OpenMeasurementDatabase(connection_, dbPath_), 0);
    app::WriteSetting(app::appContext(), DBBackupFreq, "1");
    // Three daily backups leave the two newest scheduled copies, which with the copy made before
    // the upgrade gives the three files counted below.
    for (int day = 0; day < 3; ++day) backupDaysLater(1);
    EXPECT_TRUE(QFileInfo::exists(outcome.file));
    EXPECT_EQ(filesIn(defaultFolder()).size(), 3);
}

TEST_F(BackupTest, BeforeAnUpgradeOnlyAFolderWithoutARootFallsBackAndAFailureIsReported) {
    db::CloseMeasurementDatabase(connection_);
    writeFile(folder_.file("notes.txt"), "not a folder");
    // An empty or relative path falls back to the default folder. An absolute one is taken as it
    // stands: missing levels are created, and if that fails the error names the configured path
    // and no other folder is tried. An empty expected path marks that failure.
    const struct { QString configured; QString expected; } cases[] = {
        {"", defaultFolder()},
        {"relative/backups", defaultFolder()},
        {folder_.file("usb/backups"), folder_.file("usb/backups")},  // made with every level
        {folder_.file("notes.txt/backups"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configured.toStdString());
        app::WriteSetting(app::appContext(), DBBackupFolder, c.configured);
        // The date is reset in each round, so a value written by an earlier success cannot hide a
        // failure that changes it.
        app::WriteSetting(app::appContext(), DBLastBackup, "45000.5");
        script_.clear();
        // A minute's step gives each round its own file name, since the first two cases write to
        // the same folder.
        now_ = now_.addSecs(60);
        const db::BackupOutcome outcome = db::BackupDatabaseBeforeUpgrade(app::appContext(), dbPath_, 0, options_);
        if (c.expected.isEmpty()) {
            EXPECT_EQ(outcome.status, db::BackupStatus::CopyFailed);
            EXPECT_EQ(script_.messages(), QStringList{"The database could not be backed up to the folder \"" +
                                                      c.configured + "\". The earlier backups are kept."});
            EXPECT_EQ(app::ReadSetting(app::appContext(), DBLastBackup), "45000.5");
            continue;
        }
        EXPECT_EQ(outcome.status, db::BackupStatus::Made);
        EXPECT_EQ(QFileInfo(outcome.file).absolutePath(), c.expected);
        // Version 0 is written as 1.xx in the name.
        EXPECT_TRUE(outcome.file.endsWith("_1.xx.mdb"));
        EXPECT_TRUE(script_.shown().isEmpty());
        EXPECT_EQ(app::ReadSetting(app::appContext(), DBLastBackup), lastBackupText(now_));
    }
    // Another program holding the file: no copy, the date stays.
    app::WriteSetting(app::appContext(), DBBackupFolder, "");
    const QStringList before = filesIn(defaultFolder());
    db::Database otherProgram;
    ASSERT_EQ(otherProgram.open(dbPath_, db::OpenMode::Exclusive, kPassword), 0);
    app::WriteSetting(app::appContext(), DBLastBackup, "45000.5");
    EXPECT_EQ(db::BackupDatabaseBeforeUpgrade(app::appContext(), dbPath_, 502, options_).status, db::BackupStatus::DatabaseHeld);
    EXPECT_EQ(filesIn(defaultFolder()), before);
    EXPECT_EQ(app::ReadSetting(app::appContext(), DBLastBackup), "45000.5");
}

namespace {
// Settings.ini padded beyond any copy of the test's database, so that a file-size
// limit can refuse the growing settings write but not the copy.
void padSettings() {
    std::vector<app::IniChange> notes;
    for (int i = 0; i < 200; ++i) notes.push_back({"Practice Info", QStringLiteral("Note%1").arg(i), QString(1500, 'n')});
    app::IniFile ini;
    ini.setPath(app::SettingsFilePath(app::appContext()));
    ini.Apply(notes);
}
}  // namespace

TEST_F(BackupTest, ASettingsFileThatTakesNoWriteGetsNoCopyAndKeepsEveryEarlierOne) {
    const QString older = backupDaysLater(0).file;
    const QString newer = backupDaysLater(1).file;
    padSettings();
    // The size limit below applies to whatever file the process writes, so the database copy must
    // stay well under the size of the settings file for the second case to get as far as copying.
    ASSERT_GT(QFileInfo(app::SettingsFilePath(app::appContext())).size(), QFileInfo(dbPath_).size() * 2);
    // The room is counted from the present size of the settings file. At -1 even the unchanged
    // text is a byte too long, so the trial write fails before any copying; at 0 that write passes
    // and the longer record fails after the copy is made.
    const struct { const char* what; int room; bool copyAttempted; } cases[] = {
        // The date cannot even be written back: the backup is not started.
        {"no write at all", -1, false},
        // The same text fits, the new date and list do not: the copy is made,
        // then goes again, and the copy that would have dropped off is kept.
        {"no room for the new record", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The date of the last backup as a whole day, shorter than the new one.
        app::WriteSetting(app::appContext(), DBLastBackup, QString::number(qint64(app::ToDayNumber(now_))));
        const QByteArray settingsBefore = fileBytes(app::SettingsFilePath(app::appContext()));
        const rlim_t limit = settingsBefore.size() + c.room;
        events_.clear();
        db::BackupOutcome outcome;
        {
            // The block confines the limit to the backup, so the checks that follow run without
            // it.
            testing_support::FileSizeLimit full(limit);
            outcome = backupDaysLater(1);
        }
        EXPECT_EQ(outcome.status, db::BackupStatus::SettingsUnwritable);
        EXPECT_EQ(outcome.settingsError, "File too large");
        EXPECT_EQ(fileBytes(app::SettingsFilePath(app::appContext())), settingsBefore);
        // Both earlier copies are still there, so the oldest may be deleted only once the new list
        // is stored.
        EXPECT_EQ(filesIn(defaultFolder()), (QStringList{QFileInfo(older).fileName(), QFileInfo(newer).fileName()}));
        // The busy text tells the two cases apart: it appears when copying was begun, although
        // neither case leaves a new file.
        EXPECT_EQ(events_.contains("busy: Backing up database..."), c.copyAttempted);
        EXPECT_TRUE(script_.shown().isEmpty()) << "the caller says it, once";
        EXPECT_EQ(outcome.reopenError, 0);
        EXPECT_TRUE(heldExclusively(connection_, dbPath_));
    }
    // With the limit gone the normal rotation takes place, which shows that the failures left the
    // list intact: the older copy drops off and the newer one moves to 0002.
    EXPECT_EQ(backupDaysLater(1).status, db::BackupStatus::Made);
    EXPECT_FALSE(QFileInfo::exists(older));
    EXPECT_EQ(backupListed("0002"), newer);
}

TEST_F(BackupTest, WhatInterruptedBackupsLeftIsRemovedAtTheNextBackupAndNothingElse) {
    // This recorded time divides the finished copies below: an unlisted one stamped later the same
    // day came from an interrupted backup, while one stamped earlier is kept.
    const QString first = backupDaysLater(0).file;  // 2024-03-15 09:30:12 on record
    const QString folder = defaultFolder();
    // Temporary files go by form and not by date: the journal from an earlier day is removed
    // although its main file is missing.
    const QStringList leftovers{
        ".vtn_20240316093012-AbC123.tmp",       ".vtn_20240316093012-AbC123.tmp-journal",
        ".vtn_20240316093012_5.02-XyZ789.tmp",  ".vtn_20240301000000-QQQQQQ.tmp-journal",
        "vtn_20240315120000.mdb",  // a finished copy that never reached the list
    };
    // These differ from the leftovers in one point each: a lock, an earlier time stamp, a version
    // in a finished copy's name, another database's name, or a name without the expected form.
    const QStringList kept{
        ".vtn_20240316093012-Locked.tmp",  // a backup still at work holds it
        "vtn_20240101000000.mdb",          // older than the last backup: the user's to keep
        "vtn_20240316000000_5.02.mdb",     // a copy made before an upgrade
        ".other_20240316093012-AbC123.tmp", "notes.tmp",
    };
    for (const QString& name : leftovers + kept) writeFile(folder + "/" + name, "left behind");
    QFile locked(folder + "/.vtn_20240316093012-Locked.tmp");
    ASSERT_TRUE(locked.open(QIODevice::ReadOnly));
    // A flock lock belongs to this opening of the file, so it also holds against the backup in the
    // same process, which opens the file by itself. It lasts until the QFile is closed at the end
    // of the test.
    ASSERT_EQ(::flock(locked.handle(), LOCK_EX), 0);

    const db::BackupOutcome second = backupDaysLater(1);

    ASSERT_EQ(second.status, db::BackupStatus::Made);
    // What must remain is the kept files and the two listed copies. The list is sorted because
    // filesIn returns names in order.
    QStringList expected = kept;
    expected << QFileInfo(first).fileName() << QFileInfo(second.file).fileName();
    expected.sort();
    EXPECT_EQ(filesIn(folder), expected);
}
