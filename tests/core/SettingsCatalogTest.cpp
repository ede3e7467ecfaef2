/*
 * Checks where the settings files lie, how stored text becomes texts, numbers and flags with
 * defaults, and how dates turn into day numbers and back. The catalogue tests write raw file text
 * through their fixture and read it with the app functions, or the other way round. The day number
 * test is plain arithmetic and needs no folder; its text form is what settings such as
 * DBLastBackup hold.
 */
#include "core/DayNumbers.h"
#include "core/NumberText.h"
#include "core/SettingsCatalog.h"

#include "tests/support/SettingsTestFolder.h"

#include <QDir>

namespace {

class SettingsCatalogTest : public SettingsFolderTest {};

}  // namespace

TEST_F(SettingsCatalogTest, EachFileLivesInItsOwnDataFolder) {
    QDir().mkpath(dir_.filePath("user"));
    EXPECT_EQ(app::SettingsFilePath(app::appContext()), settingsPath());
    EXPECT_EQ(app::PreferencesFilePath(app::appContext()), preferencesPath());
    EXPECT_EQ(app::DefaultDatabasePath(app::appContext()), dir_.filePath("vtn.mdb"));
    EXPECT_EQ(app::DefaultBackupFolder(app::appContext()), dir_.filePath("Backup"));

    // The caller names only the setting. The catalogue entry decides the file and section, which
    // sends Port to [Device] in the settings file and ConfirmExit to [Main] in the preferences.
    EXPECT_TRUE(app::WriteSetting(app::appContext(), app::settings::Port, "3"));
    EXPECT_TRUE(app::WriteSetting(app::appContext(), app::settings::ConfirmExit, "1"));
    EXPECT_EQ(readRaw(settingsPath()), "[Device]\nPort=3\n");
    EXPECT_EQ(readRaw(preferencesPath()), "[Main]\nConfirmExit=1\n");
}

TEST_F(SettingsCatalogTest, MissingOrEmptyKeysReadAsTheirDefaults) {
    writeRaw(settingsPath(), "[Main]\nMaxMeasures=\n[Device]\nIgnorePachyErrors=0\n");
    // The key is present but has no text, and that counts the same as a missing key.
    EXPECT_EQ(app::ReadSetting(app::appContext(), app::settings::MaxMeasures), "4");
    EXPECT_EQ(app::ReadSetting(app::appContext(), app::settings::SerialSettings), "115200,n,8,1");
    EXPECT_EQ(app::ReadSetting(app::appContext(), app::settings::DBBackupFreq), "1");
    EXPECT_EQ(app::ReadSetting(app::appContext(), app::settings::DoctorName), "");
    // A default passed in the call wins over the catalogue's own, which is "4".
    EXPECT_EQ(app::ReadSetting(app::appContext(), app::settings::MaxMeasures, "2"), "2");
    // The pachymeter choice is read where it is written.
    EXPECT_FALSE(app::ReadFlagSetting(app::appContext(), app::settings::IgnorePachyErrors));
    EXPECT_EQ(app::ReadSetting(app::appContext(), app::settings::CurveBBackColor), "255");
    // Here the call names the section instead of the catalogue entry. Nothing is stored in it, so
    // the entry's default comes back unchanged.
    EXPECT_EQ(app::ReadSettingIn(app::appContext(), "HP LaserJet",
                                 {app::SettingsFile::User, "", "Print Quality", "-4"}),
              "-4");
    // The number is padded to two digits.
    EXPECT_EQ(app::settings::ColumnKey(1), "Column01");
    EXPECT_EQ(app::settings::ColumnWidthDefaults.size(), 8);
}

TEST_F(SettingsCatalogTest, FlagsAndNumbersAreReadLocaleFree) {
    // The number is read from the start of the text: outer spaces are skipped, "7days" gives 7,
    // "1e2" gives 100 and text without a number gives 0. The flag is true for any number other
    // than zero, so "-1" and "0.5" are true as well.
    const struct { const char* stored; double number; bool flag; } cases[] = {
        {"1", 1, true}, {"0", 0, false}, {"2", 2, true}, {"-1", -1, true}, {"abc", 0, false},
        {"0.5", 0.5, true}, {" 3 ", 3, true}, {"7days", 7, true}, {"1e2", 100, true},
    };
    for (const auto& c : cases) {
        writeRaw(settingsPath(), QByteArray("[Main]\nDBBackupFreq=") + c.stored + "\n");
        EXPECT_DOUBLE_EQ(app::ReadNumberSetting(app::appContext(), app::settings::DBBackupFreq), c.number) << c.stored;
        EXPECT_EQ(app::ReadFlagSetting(app::appContext(), app::settings::DBBackupFreq), c.flag) << c.stored;
    }
    EXPECT_EQ(app::FlagText(true), "1");
    EXPECT_EQ(app::FlagText(false), "0");
}

TEST_F(SettingsCatalogTest, ReservedSectionsMatchWithoutRegardToCase) {
    for (const char* name : {"Upgrade", "main", "DEVICE", "Practice Info", "plotoptions", "Backups"})
        EXPECT_TRUE(app::IsReservedSection(name)) << name;
    // The whole name must match; "Mainly" only begins like a reserved one.
    for (const char* name : {"IOPg", "Mainly", "Graphics Properties"})
        EXPECT_FALSE(app::IsReservedSection(name)) << name;
}

TEST(DayNumbers, CountDaysFrom30December1899WithTheTimeAsFraction) {
    // Day 0 is 30 December 1899, so 31 December is 1 and 1 January 1900 is 2. The time is the part
    // of the day gone by: 18:00 is 18/24, or 0.75. Whole days are written without a decimal point.
    const struct { QDateTime when; double day; const char* text; } cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0, "0"},
        {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), 2.0, "2"},
        {QDateTime(QDate(2023, 3, 15), QTime(12, 0)), 45000.5, "45000.5"},
        {QDateTime(QDate(2017, 12, 31), QTime(18, 0)), 43100.75, "43100.75"},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(app::ToDayNumber(c.when), c.day) << c.text;
        EXPECT_EQ(app::FromDayNumber(c.day), c.when) << c.text;
        EXPECT_EQ(app::DayNumberText(c.day), c.text);
    }
    // 9:41:27 is 34887 of 86400 seconds, about 0.403785 of a day, which no double holds exactly.
    // One second is only about 0.0000116 of a day, so the text needs enough digits and the way
    // back must round to the second.
    const QDateTime second(QDate(2026, 12, 14), QTime(9, 41, 27));
    EXPECT_EQ(app::FromDayNumber(app::ParseLeadingNumber(app::DayNumberText(app::ToDayNumber(second)))),
              second);
}
