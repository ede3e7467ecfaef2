/*
 * Checks the rules that decide when a backup is due, what its file is called and which files may
 * count as a database's own copies. The dates are passed in as arguments, so no result depends on
 * the day of the run. The ownership test works on real files and links, since a name alone does
 * not settle the answer.
 */
#include "core/LocaleFormats.h"
#include "database/backup/BackupSchedule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Counts days from the same day zero as the stored date, with the time as a fraction: noon adds
// 0.5, and 23:59 adds about 0.9993.
double dayNumberOf(const QDate& date, const QTime& time = QTime(0, 0)) {
    return QDate(1899, 12, 30).daysTo(date) + time.msecsSinceStartOfDay() / 86400000.0;
}
}  // namespace

TEST(BackupSchedule, FrequencyIsTheRoundedNumberWithOutOfRangeValuesCountingAsOneDay) {
    // Halves go to the even neighbour (2.5 gives 2, 3.5 gives 4), and the range is checked after
    // rounding, so -0.4 becomes 0 and switches backups off while -5 becomes 1. Text after a
    // leading number is ignored.
    const struct { const char* stored; int days; } cases[] = {
        {"0", 0},   {"", 0},     {"abc", 0},    {"-0.4", 0},  {"1", 1},      {"7", 7},
        {"365", 365}, {"366", 1}, {"400", 1},   {"-5", 1},    {"99999", 1},  {"1e999", 1},
        {"2.5", 2}, {"3.5", 4},  {"0.5", 0},   {"1.5", 2},   {" 14 days", 14},
    };
    for (const auto& c : cases) EXPECT_EQ(db::BackupFrequency(c.stored), c.days) << c.stored;
}

TEST(BackupSchedule, ABackupIsDueAfterTheGivenNumberOfMidnights) {
    const QDate today(2024, 3, 15);
    // Midnights count, not hours: two minutes across midnight make a daily backup due, while six
    // days and almost 24 hours do not satisfy a frequency of 7.
    const struct { int frequency; double last; QTime now; bool due; const char* why; } cases[] = {
        {0, 0, QTime(9, 0), false, "switched off, none on record"},
        {0, dayNumberOf(today.addDays(-400)), QTime(9, 0), false, "switched off, long ago"},
        {1, dayNumberOf(today.addDays(-1), QTime(23, 59)), QTime(0, 1), true, "yesterday 23:59, today 00:01"},
        {1, dayNumberOf(today, QTime(0, 1)), QTime(23, 59), false, "earlier today"},
        {7, dayNumberOf(today.addDays(-6), QTime(0, 0)), QTime(23, 59), false, "six calendar days"},
        {7, dayNumberOf(today.addDays(-7), QTime(23, 59)), QTime(0, 0), true, "seven calendar days"},
        {1, 0, QTime(9, 0), true, "none on record"},
        {1, -3, QTime(9, 0), true, "below 0 counts as none"},
        {1, dayNumberOf(today.addDays(2)), QTime(9, 0), false, "a date after today"},
        {1, 1e300, QTime(9, 0), true, "no date at all"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::IsBackupDue(c.frequency, c.last, QDateTime(today, c.now)), c.due) << c.why;
}

TEST(BackupSchedule, NamesCarryTheDatabaseNameTheTimeStampAndTheOldVersion) {
    const QDateTime when(QDate(2024, 3, 15), QTime(9, 30, 12));
    EXPECT_EQ(db::ScheduledBackupName("/srv/data/vtn.mdb", when), "vtn_20240315093012.mdb");
    EXPECT_EQ(db::ScheduledBackupName("/srv/data/clinic.2024.db", QDateTime(QDate(2024, 12, 1), QTime(23, 5, 9))),
              "clinic.2024_20241201230509.mdb");
    // The last two digits of the version are the minor part, so 502 gives 5.02 with its zero kept.
    // Version 0 gives 1.xx, whose point does not follow the locale.
    const struct { int version; const char* decimal; const char* name; } cases[] = {
        {0, ".", "vtn_20240315093012_1.xx.mdb"},
        {410, ".", "vtn_20240315093012_4.10.mdb"},
        {502, ".", "vtn_20240315093012_5.02.mdb"},
        {410, ",", "vtn_20240315093012_4,10.mdb"},
        {0, ",", "vtn_20240315093012_1.xx.mdb"},
    };
    for (const auto& c : cases) {
        app::LocaleSettings locale;
        locale.decimalSeparator = c.decimal;
        // The source is shared by the whole process, so it is reset after the loop. The lambda
        // holds its own copy because locale ends with each round.
        app::setLocaleSource([locale] { return locale; });
        EXPECT_EQ(db::PreUpgradeBackupName("/srv/data/vtn.mdb", when, c.version), c.name);
    }
    app::resetLocaleSource();
}

TEST(BackupSchedule, OnlyThisDatabasesScheduledCopiesInTheFolderCountAsItsOwn) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Backup");
    QDir().mkpath(folder);
    QDir().mkpath(dir.filePath("elsewhere"));
    QDir().mkpath(folder + "/vtn_20240104000000.mdb");  // a folder with a copy's name
    const QString db = dir.filePath("vtn.mdb");
    for (const QString& name : {folder + "/vtn_20240101000000.mdb", folder + "/vtn_20240101000000_5.02.mdb",
                                folder + "/other_20240101000000.mdb", folder + "/vtn_2024010100000.mdb",
                                folder + "/VTN_20240101000000.mdb", dir.filePath("elsewhere/vtn_20240101000000.mdb")}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFile::link(dir.filePath("elsewhere/vtn_20240101000000.mdb"), folder + "/vtn_20240105000000.mdb");
    // The path is judged after ".." is resolved, but a link by where it stands and not by its
    // target. The name needs the database's exact case and all 14 digits of the time stamp.
    const struct { QString file; bool own; } cases[] = {
        {folder + "/vtn_20240101000000.mdb", true},
        {folder + "/vtn_20240105000000.mdb", true},  // a link: removing it removes only the link
        {folder + "/../Backup/vtn_20240101000000.mdb", true},
        {folder + "/vtn_20240101000000_5.02.mdb", false},  // made before an upgrade: never deleted
        {folder + "/other_20240101000000.mdb", false},
        {folder + "/vtn_2024010100000.mdb", false},
        {folder + "/VTN_20240101000000.mdb", false},
        {folder + "/vtn_20240104000000.mdb", false},
        {folder + "/vtn_20240106000000.mdb", false},  // missing
        {dir.filePath("elsewhere/vtn_20240101000000.mdb"), false},
        {folder + "/../elsewhere/vtn_20240101000000.mdb", false},
        {"vtn_20240101000000.mdb", false},
        {"", false},
        {db, false},
    };
    for (const auto& c : cases) EXPECT_EQ(db::IsOwnBackupFile(c.file, folder, db), c.own) << c.file.toStdString();
    EXPECT_TRUE(db::IsOwnBackupFile(folder + "/vtn_20240101000000.mdb", folder + "/", db));
}
