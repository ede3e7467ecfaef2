/*
 * Checks how options are loaded from and saved to the two settings files, how the version text is
 * built, and which database and backup paths are accepted. The load tests write raw text with the
 * fixture's ini helpers and compare what LoadOptions makes of it; the save test goes the other way
 * and ends by loading its own output. The path tests use real files and folders in the temporary
 * folder, with drive kinds supplied by the fixture's probes.
 */
#include "options/AboutText.h"
#include "options/FileLocations.h"
#include "options/OptionsSettings.h"
#include "tests/options/OptionsFixture.h"
#include "tests/support/DatabaseFiles.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace options;

TEST_F(OptionsTest, LoadGivesTheDefaultForEveryValueThatCannotBeUsed) {
    // Text is read up to the first character that does not fit a whole number: "12.5" gives 12 and
    // "7 days" gives 7. A backup frequency of 0 is a value of its own and is kept, while -3, 400
    // and a number too big for an int give the default 1. For MaxMeasures 0, 7 and empty text give
    // the default 4.
    const struct { const char* key; const char* stored; int freq; int max; } cases[] = {
        {"DBBackupFreq", "0", 0, 4},   {"DBBackupFreq", "-3", 1, 4},  {"DBBackupFreq", "400", 1, 4},
        {"DBBackupFreq", "12.5", 12, 4}, {"DBBackupFreq", "99999999999", 1, 4}, {"DBBackupFreq", "7 days", 7, 4},
        {"MaxMeasures", "0", 1, 4},    {"MaxMeasures", "7", 1, 4},    {"MaxMeasures", "2", 1, 2},
        {"MaxMeasures", "", 1, 4},
    };
    for (const auto& c : cases) {
        // Each row needs a fresh file: the MaxMeasures rows expect frequency 1, which holds only
        // if the "7 days" of the row before is gone.
        QFile::remove(settingsPath());
        setSetting("Main", c.key, c.stored);
        const StoredOptions o = LoadOptions(SettingsFilesOf(app::appContext()));
        EXPECT_EQ(o.backupFreq, c.freq) << c.key << "=" << c.stored;
        EXPECT_EQ(o.maxMeasures, c.max) << c.key << "=" << c.stored;
    }
}

TEST_F(OptionsTest, LoadFallsBackToTheDefaultDatabaseAndBackupFolder) {
    const SettingsFiles files = SettingsFilesOf(app::appContext());
    StoredOptions o = LoadOptions(files);
    EXPECT_EQ(o.dbFileName, path("vtn.mdb"));
    EXPECT_EQ(o.backupFolder, path("Backup")) << "the default even though it does not exist";

    QDir().mkpath(path("kept"));
    setSetting("Main", "DBFileName", path("data/other.mdb"));
    setSetting("Main", "DBBackupFolder", path("kept"));
    o = LoadOptions(files);
    EXPECT_EQ(o.dbFileName, path("data/other.mdb")) << "a stored path need not exist";
    EXPECT_EQ(o.backupFolder, path("kept"));

    // The bar character makes the database name invalid, so the default is used. The backup folder
    // has a perfectly good name but does not exist, and that alone sends it back to the default.
    setSetting("Main", "DBFileName", path("data/a|b.mdb"));
    setSetting("Main", "DBBackupFolder", path("gone"));
    o = LoadOptions(files);
    EXPECT_EQ(o.dbFileName, path("vtn.mdb")) << "not a valid file name";
    EXPECT_EQ(o.backupFolder, path("Backup"));
}

TEST_F(OptionsTest, LayoutWidthsComeFromTheDialogSectionAndAZeroHidesAColumn) {
    writeIni(preferencesPath(), "Dialog", "Column02", "0");
    writeIni(preferencesPath(), "Dialog", "Column05", "999.7x");
    writeIni(preferencesPath(), "Dialog", "Column08", "-40");
    const StoredOptions o = LoadOptions(SettingsFilesOf(app::appContext()));
    // Column numbers start at 1 and the array at 0, so Column02 is the second entry. "999.7x" is
    // read as 999, -40 becomes 0, and the five columns not written keep their default widths.
    const std::array<int, 8> expected{2880, 0, 1440, 840, 999, 1440, 2325, 0};
    EXPECT_EQ(o.columnWidths, expected);
}

TEST_F(OptionsTest, SaveWritesEveryKeyAndThePortEmptyForNone) {
    StoredOptions o;
    o.confirmExit = true;
    o.columnWidths = {2880, 0, 1440, 840, 1440, 1440, 2325, 100};
    o.dbFileName = "/data/vtn.mdb";
    o.backupFolder = "/data/Backup";
    o.backupFreq = 0;
    o.maxMeasures = 3;
    o.doctorName = " Dr. Who ";
    o.practiceName = "Clinic";
    const SettingsFiles files = SettingsFilesOf(app::appContext());
    // The last argument is the port; 0 stands for none and is written as an empty value, not as
    // "0".
    ASSERT_TRUE(SaveOptions(files, o, 0));
    EXPECT_EQ(readIni(preferencesPath(), "Main", "ConfirmExit"), "1");
    EXPECT_EQ(readIni(preferencesPath(), "Main", "ShowFilteredWaveform"), "0");
    EXPECT_EQ(readIni(preferencesPath(), "Dialog", "Column02"), "0");
    EXPECT_EQ(readIni(preferencesPath(), "Dialog", "Column08"), "100");
    EXPECT_EQ(setting("Main", "DBFileName"), "/data/vtn.mdb");
    EXPECT_EQ(setting("Main", "DBBackupFolder"), "/data/Backup");
    EXPECT_EQ(setting("Main", "DBBackupFreq"), "0");
    EXPECT_EQ(setting("Main", "MaxMeasures"), "3");
    // The raw file is searched because the blanks around the name are the point: they must reach
    // the file untrimmed.
    EXPECT_TRUE(readRaw(settingsPath()).contains("Doctor Name= Dr. Who \n")) << "as typed";
    EXPECT_TRUE(readRaw(settingsPath()).contains("Port=\n")) << readRaw(settingsPath()).toStdString();
    ASSERT_TRUE(SaveOptions(files, o, 5));
    EXPECT_EQ(setting("Device", "Port"), "5");
    EXPECT_EQ(LoadOptions(files).columnWidths, o.columnWidths) << "what is saved loads back";
}

TEST(VersionText, TwoDecimalsInTheLocalesFormAndAFourDigitRevision) {
    // The second number is padded to two digits, so 2 gives "02" and 12 stays "12"; the revision
    // is padded to four, so 37 gives "0037".
    EXPECT_EQ(VersionText(5, 2, 0, "."), "Version: 5.02 Revision: 0000");
    EXPECT_EQ(VersionText(5, 2, 0, ","), "Version: 5,02 Revision: 0000");
    EXPECT_EQ(VersionText(5, 12, 37, "."), "Version: 5.12 Revision: 0037");
}

TEST_F(OptionsTest, DatabasePathRulesOverRealFiles) {
    testing_db::createSeeded(path("inuse.mdb"), db);  // held open, as the program holds its database
    db::Database other;
    testing_db::createSeeded(path("other.mdb"), other);
    other.Close();
    writeText("notes.txt", "not a database");
    QDir().mkpath(path("folder"));
    const FileProbes p = probes();
    // The second and fourth paths name the database in use or an ordinary one by different
    // spellings: "folder/../inuse.mdb" must be recognised as the open file, which needs the folder
    // made above.
    const struct { QString text; PathChange change; DatabaseChoice choice; } cases[] = {
        {path("new.mdb"), PathChange::ChangedApplyOn, DatabaseChoice::Accepted},
        {path("other.mdb"), PathChange::ChangedNamesRule, DatabaseChoice::Accepted},
        {path("inuse.mdb"), PathChange::None, DatabaseChoice::NotValid},
        {path("folder/../inuse.mdb"), PathChange::None, DatabaseChoice::NotValid},
        {path("notes.txt"), PathChange::None, DatabaseChoice::NotValid},
        {path("folder"), PathChange::None, DatabaseChoice::NotValid},
        {"", PathChange::ChangedApplyOn, DatabaseChoice::Accepted},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DatabasePathChanged(c.text, p), c.change) << c.text.toStdString();
        // Only the change is compared for the empty text; its choice column is not used.
        if (!c.text.isEmpty()) {
            EXPECT_EQ(CheckChosenDatabase(c.text, p), c.choice) << c.text.toStdString();
        }
    }
    EXPECT_TRUE(IsDatabaseInUse(path("folder/../inuse.mdb"), p));
}

TEST_F(OptionsTest, DrivesThatCannotHoldTheDatabaseOrTheBackups) {
    QDir().mkpath(path("usb/backups"));
    QDir().mkpath(path("cd/backups"));
    QDir().mkpath(path("fixed"));
    drives[path("usb")] = DriveKind::Removable;
    drives[path("cd")] = DriveKind::CdRom;
    FileProbes p = probes();
    EXPECT_EQ(CheckChosenDatabase(path("usb/vtn.mdb"), p), DatabaseChoice::OnRemovableDrive);
    // A CD drive gives the same answer as a removable one for the database, while the backup check
    // below tells the two apart.
    EXPECT_EQ(CheckChosenDatabase(path("cd/backups/vtn.mdb"), p), DatabaseChoice::OnRemovableDrive);
    EXPECT_EQ(CheckChosenDatabase(path("fixed/vtn.mdb"), p), DatabaseChoice::Accepted);

    EXPECT_EQ(CheckBackupFolder(path("usb/backups"), p), BackupFolderCheck::Fine) << "a writable stick";
    unwritable << path("usb/backups");
    p = probes();
    EXPECT_EQ(CheckBackupFolder(path("usb/backups"), p), BackupFolderCheck::NotWritableRemovable);
    EXPECT_EQ(CheckBackupFolder(path("cd/backups"), p), BackupFolderCheck::OnCdRom);
    EXPECT_EQ(CheckBackupFolder(path("fixed"), p), BackupFolderCheck::Fine);
    // A folder that does not exist is not judged at all, even though its prefix marks it as being
    // on a CD drive.
    EXPECT_EQ(CheckBackupFolder(path("cd/not-there"), p), BackupFolderCheck::NotChecked);
    EXPECT_EQ(CheckBackupFolder("", p), BackupFolderCheck::NotChecked);
}
