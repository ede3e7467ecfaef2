#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace app {
struct AppContext;
class Prompts;
}  // namespace app

namespace db {

class Database;

// What a scheduled backup shows while it works. The database layer has no
// windows, so the caller hands in its own; an empty function shows nothing.
// The windowed start-up passes its status display's busy window
// (with the hourglass pointer) and hides its splash window.
struct BackupProgress {
    std::function<void()> hideSplash;                  // before the first question
    std::function<void(const QString& text)> showBusy;  // while the copy is made
    std::function<void()> hideBusy;
};

// How a backup tells the user what went wrong: the database layer shows no
// message itself. An empty function says nothing (and gives up on the device).
struct BackupReports {
    // The backup device cannot be reached: true to look again, false to give up.
    std::function<bool(const QString& text)> deviceMissing;
    // No copy could be made; the earlier copies are kept.
    std::function<void(const QString& text)> copyFailed;
    // The database could not be opened again after its copy.
    std::function<void(const QString& text)> reopenFailed;
};

// The program's messages for these on a prompts service: the device question
// with Retry and Cancel (critical), the failed copy (exclamation) and the
// failed reopen (critical).
BackupReports ReportsThrough(app::Prompts& prompts);

struct BackupOptions {
    // The local date and time; tests set their own.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    // The backup device can be reached. Empty: the backup folder, or the nearest
    // of its parents that exists, can be entered.
    std::function<bool(const QString& folder)> deviceReady;
    BackupProgress progress;
    BackupReports reports;
};

enum class BackupStatus {
    NotDue,        // the schedule asks for no backup yet
    Made,          // the copy exists, opens with the password and is on record
    DatabaseHeld,  // another program holds the database file: no copy
    Cancelled,     // the user cancelled the question for the backup device
    CopyFailed,    // no copy could be made; the earlier copies and records are kept
    DatabaseDamaged,  // the database fails SQLite's quick check: no copy; the earlier copies and records are kept
    // The settings file cannot record the backup (settingsError says why): no
    // copy is kept, the earlier copies and records stay.
    SettingsUnwritable,
    // The system's end came while the copy was made: the copy stopped within
    // about a second and was removed, nothing was recorded and nothing said.
    Ended,
};

struct BackupOutcome {
    BackupStatus status = BackupStatus::NotDue;
    QString file;         // the new copy when made
    int reopenError = 0;  // OpenMeasurementDatabase's number after a backup that closed the file
    QString settingsError;  // why the settings file took no write (SettingsUnwritable)
};

inline const QString kBackingUpDatabaseText = QStringLiteral("Backing up database...");
inline const QString kBackupDeviceMissingText =
    QStringLiteral("Please install the selected backup device or choose a new one in Options.");
// The messages of the failures the program reports rather than passing over.
// The failed copy's message names the folder, and says so when the disk is full.
QString BackupFailedText(const QString& folder, int error);
QString ReopenAfterBackupFailedText(int error);
QString DatabaseDamagedText(const QString& path, int error);
// For the caller to show once when the backup could not be recorded.
QString BackupNotRecordedText(const QString& settingsFile, const QString& reason);

// The scheduled backup, once per start on a current database at path that is
// open in db. When a backup is due ("DBBackupFreq" days after "DBLastBackup"
// in the Settings.ini of ctx) it closes the file, compacts it into a new copy in the
// backup folder that carries DatabasePassword(), and opens the file again,
// exclusively as before. Only once the copy exists and opens are "DBLastBackup"
// and the list of kept copies ([Backups] "0001" newest, "0002" the one before)
// brought forward, in one write; the copy that drops off the list is deleted
// after that write, when it is one of this database's own copies in the backup
// folder. What interrupted backups left in the folder goes first. A settings
// file that takes no write makes no copy at all (SettingsUnwritable: the caller
// says so). A database that fails SQLite's quick check is not copied, so that
// it never rotates a good older copy out. A damaged database, a failed copy
// and a failed reopen are reported through the options' reports; the caller decides whether the program can go on (reopenError).
// The system's end (EndRequested) stops the copy (Ended); the file is opened
// again all the same, and nothing is reported.
BackupOutcome BackupDatabase(Database& db, const app::AppContext& ctx, const QString& path,
                             const BackupOptions& options = {});

// The copy made before an upgrade converts the file or records a newer version:
// the old version number (0 for none) is added to its name, it is never listed
// or deleted by the program, and "DBLastBackup" moves only when it was made.
// Expects the database closed and leaves it closed; the caller shows the busy
// window. A damaged database and a failed copy are reported through the
// options' reports. The system's end stops the copy as above (Ended).
BackupOutcome BackupDatabaseBeforeUpgrade(const app::AppContext& ctx, const QString& path, int oldVersion,
                                          const BackupOptions& options = {});

}  // namespace db
