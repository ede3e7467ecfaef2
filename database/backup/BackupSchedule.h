#pragma once

#include <QDateTime>
#include <QString>

namespace db {

// The rules of the backup schedule and the backup file names. Pure: the
// settings texts and the clock are passed in.

// "DBBackupFreq" as the schedule reads it: days between scheduled backups, the
// leading number of the text rounded halves to even ("2.5" 2, "3.5" 4); 0 (or a
// text that is no number) switches the schedule off; below 0, above 365 or
// beyond the 16-bit range counts as 1.
int BackupFrequency(const QString& stored);

// A backup is due when the schedule is on and at least `frequency` midnights
// have passed from the date of the last backup (a day number, 0 or below for
// none) to the date of `now`; the times of day do not count.
bool IsBackupDue(int frequency, double lastBackupDayNumber, const QDateTime& now);

// "yyyymmddhhmmss" of the local date and time.
QString BackupTimeStamp(const QDateTime& when);

// The database file's name without its extension, "_", the time stamp, ".mdb":
// vtn.mdb backed up on 15 March 2024 at 09:30:12 gives vtn_20240315093012.mdb.
QString ScheduledBackupName(const QString& databasePath, const QDateTime& when);
// The same with "_" and the old version before ".mdb": vtn_20240315093012_4.10.mdb.
QString PreUpgradeBackupName(const QString& databasePath, const QDateTime& when, int oldVersion);
// The stored version number as the copy's name shows it: 410 gives "4.10" with
// the user's decimal separator, 0 (no version on record) gives "1.xx".
QString BackupVersionText(int oldVersion);

// True only for a scheduled copy of this database that the program may delete
// when it drops off the list: an absolute path of a file (or link) directly in
// `folder` whose name is the database's name, "_", 14 digits and ".mdb". The
// settings file that lists the copies can be edited by anyone, so nothing else
// it names is ever deleted.
bool IsOwnBackupFile(const QString& file, const QString& folder, const QString& databasePath);

}  // namespace db
