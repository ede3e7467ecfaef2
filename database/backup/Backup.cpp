/*
 * Makes two kinds of backup of the database file: the scheduled one, when its interval has passed,
 * and the one taken before an upgrade. Both refuse a file that is held elsewhere, then check the
 * database and copy it through makeCheckedCopy, with a StopAtEnd alive so that the system's end
 * can break off the work. The scheduled one works on a closed file: BackupDatabase closes the
 * connection, makeScheduledBackup does the steps and the connection is opened again whatever came
 * of them. Callers learn the result from a BackupOutcome, while the user is told or asked through
 * the optional callbacks in BackupOptions.
 */
#include "database/backup/Backup.h"

#include "core/DayNumbers.h"
#include "core/IniFile.h"
#include "core/NumberText.h"
#include "core/Paths.h"
#include "core/Prompts.h"
#include "core/SettingsCatalog.h"
#include "database/backup/BackupCopy.h"
#include "database/backup/BackupList.h"
#include "database/backup/BackupSchedule.h"
#include "database/MeasurementDatabase.h"
#include "database/engine/JetErrors.h"
#include "database/engine/StopAtEnd.h"

#include <QFile>
#include <QFileInfo>

namespace db {

namespace {
BackupOutcome outcomeOf(BackupStatus status, const QString& file = {}) {
    BackupOutcome outcome;
    outcome.status = status;
    outcome.file = file;
    return outcome;
}

// Used before a copy is tried and after one was made and removed again, so with this status no new
// backup is left in the folder.
BackupOutcome notRecordedOutcome(const QString& reason) {
    BackupOutcome outcome = outcomeOf(BackupStatus::SettingsUnwritable);
    outcome.settingsError = reason;
    return outcome;
}

// The progress callbacks are optional; calling an empty std::function would throw.
void call(const std::function<void()>& f) {
    if (f) f();
}

QString configuredBackupFolder(const app::AppContext& ctx) {
    return app::ReadSetting(ctx, app::settings::DBBackupFolder, app::DefaultBackupFolder(ctx));
}

// The folder itself, or while it is still to be made the nearest parent folder
// that exists, can be entered: the device that holds it is there. (A file in the
// folder's place is no missing device; the copy fails and says so.)
bool deviceReachable(const QString& folder) {
    // The path is made absolute first so that the climb through the parents ends at a root. With
    // "D:/Backups/Clinic" configured and only "D:/Backups" present, it is "D:/Backups" that is
    // tested.
    QFileInfo level(QFileInfo(folder).absoluteFilePath());
    while (!level.isDir() && !level.isRoot()) level = QFileInfo(level.absolutePath());
    return app::IsFolderAccessible(level.absoluteFilePath());
}

// Asks until the backup device can be reached; false when the user cancels.
bool waitForDevice(const QString& folder, const BackupOptions& options) {
    // A check given in the options replaces deviceReachable altogether.
    const auto ready = options.deviceReady ? options.deviceReady : deviceReachable;
    while (!ready(folder)) {
        // Without a callback to ask, a missing device counts as cancelled; otherwise the loop
        // would go round with nobody to end it.
        if (!options.reports.deviceMissing || !options.reports.deviceMissing(kBackupDeviceMissingText)) return false;
    }
    return true;
}

// Stores the date as the text of a day number, the form BackupDatabase reads back when it decides
// whether a backup is due. The scheduled backup does not come through here; its date goes to
// RecordBackup.
void recordBackupDate(const app::AppContext& ctx, const QDateTime& when) {
    app::WriteSetting(ctx, app::settings::DBLastBackup, app::DayNumberText(app::ToDayNumber(when)));
}

void reportCopyFailed(const QString& text, const BackupOptions& options) {
    if (options.reports.copyFailed) options.reports.copyFailed(text);
}

// The copy of a database that passes SQLite's quick check, so that a damaged
// file never takes the place of a good older copy; a damaged database and a
// failed copy are reported, but not a check or copy that the system's end
// stopped: no message may hold the end up.
BackupStatus makeCheckedCopy(const QString& path, const QString& destination, const QString& folder,
                             const BackupOptions& options) {
    const int damage = CheckDatabaseWhole(path);
    // Asked before the result of the check is looked at, because a check that was broken off says
    // nothing about the file.
    if (WorkStopping()) return BackupStatus::Ended;
    // Only this error number counts as damage. After any other the copy is still tried, and a
    // failure there is reported as a failed copy.
    if (damage == err::NotADatabase) {
        reportCopyFailed(DatabaseDamagedText(path, damage), options);
        return BackupStatus::DatabaseDamaged;
    }
    if (const int error = MakeBackupCopy(path, destination); error != 0) {
        if (WorkStopping()) return BackupStatus::Ended;
        reportCopyFailed(BackupFailedText(folder, error), options);
        return BackupStatus::CopyFailed;
    }
    return BackupStatus::Made;
}

// The steps between closing and reopening the file.
BackupOutcome makeScheduledBackup(const app::AppContext& ctx, const QString& path, const QString& folder, const QDateTime& now,
                                  const BackupOptions& options) {
    // Comes before the splash is hidden and the device is asked for, so a held file ends the
    // backup without any question to the user.
    if (IsDatabaseHeldElsewhere(path)) return outcomeOf(BackupStatus::DatabaseHeld);
    call(options.progress.hideSplash);
    if (!waitForDevice(folder, options)) return outcomeOf(BackupStatus::Cancelled);
    if (options.progress.showBusy) options.progress.showBusy(kBackingUpDatabaseText);
    if (!app::FolderExists(folder)) app::CreateFolderTree(folder);
    // Runs before the new copy is begun, so the copy being made now cannot be among the
    // interrupted ones it removes.
    RemoveInterruptedBackups(ctx, folder, path);
    // The clock is read again because the wait for the device can last as long as the user likes.
    // The file name carries this later time, while the record below gets now, the time at which
    // the backup was found due.
    const QString destination = app::JoinPath(folder, ScheduledBackupName(path, options.clock()));
    const BackupStatus copied = makeCheckedCopy(path, destination, folder, options);
    // Must stay ahead of the returns below, so that the busy display goes away after a failed copy
    // as well.
    call(options.progress.hideBusy);
    if (copied != BackupStatus::Made) return outcomeOf(copied);
    // A copy that cannot be put on record would never be rotated: it goes again.
    const QString notRecorded = RecordBackup(ctx, destination, folder, path, now);
    if (!notRecorded.isEmpty()) {
        QFile::remove(destination);
        return notRecordedOutcome(notRecorded);
    }
    return outcomeOf(BackupStatus::Made, destination);
}
}  // namespace

QString BackupFailedText(const QString& folder, int error) {
    return WithDiskErrorReason(
               QStringLiteral("The database could not be backed up to the folder \"%1\".").arg(folder), error) +
           QStringLiteral(" The earlier backups are kept.");
}

QString DatabaseDamagedText(const QString& path, int error) {
    return QStringLiteral("The database \"%1\" is damaged (error %2), so it has not been backed up. "
                          "The earlier backups are kept.").arg(path).arg(error);
}

// Both values go in with one arg call, so a "%2" inside the file name is left as it is and not
// taken for the place of the reason.
QString BackupNotRecordedText(const QString& settingsFile, const QString& reason) {
    return QStringLiteral("The settings file \"%1\" cannot be written (%2), so the date of a backup cannot be "
                          "recorded. The database is not backed up until the file can be written.")
        .arg(settingsFile, reason);
}

// The callbacks keep a reference to prompts, which must therefore outlive the BackupReports
// returned and every copy of it.
BackupReports ReportsThrough(app::Prompts& prompts) {
    BackupReports reports;
    reports.deviceMissing = [&prompts](const QString& text) {
        // Only Retry makes waitForDevice test again; any other answer, a closed box included,
        // cancels the backup.
        return prompts.message(text, app::MsgButtons::RetryCancel, app::MsgIcon::Critical) == app::MsgResult::Retry;
    };
    reports.copyFailed = [&prompts](const QString& text) {
        prompts.message(text, app::MsgButtons::OK, app::MsgIcon::Exclamation);
    };
    reports.reopenFailed = [&prompts](const QString& text) {
        prompts.message(text, app::MsgButtons::OK, app::MsgIcon::Critical);
    };
    return reports;
}

QString ReopenAfterBackupFailedText(int error) {
    return QStringLiteral("The database could not be opened again after the backup (error %1).").arg(error);
}

BackupOutcome BackupDatabase(Database& db, const app::AppContext& ctx, const QString& path,
                             const BackupOptions& options) {
    QString folder = configuredBackupFolder(ctx);
    // A configured folder that does not exist gives way to the default one, which may itself be
    // missing still and is then made by makeScheduledBackup.
    if (!app::FolderExists(folder)) folder = app::DefaultBackupFolder(ctx);
    const int frequency = BackupFrequency(app::ReadSetting(ctx, app::settings::DBBackupFreq));
    const double last = app::ParseLeadingNumber(app::ReadSetting(ctx, app::settings::DBLastBackup));
    const QDateTime now = options.clock();
    // This return and the next come before the connection is closed, so the database simply stays
    // open and no reopening is needed.
    if (!IsBackupDue(frequency, last, now)) return outcomeOf(BackupStatus::NotDue);
    // Without a date on record every start would make another copy.
    const QString unwritable = BackupRecordUnwritableReason(ctx);
    if (!unwritable.isEmpty()) return notRecordedOutcome(unwritable);

    CloseMeasurementDatabase(db);
    BackupOutcome outcome;
    {
        // The block ends the life of StopAtEnd before the database is opened again, so that it
        // covers the backup steps alone.
        const StopAtEnd stop;
        outcome = makeScheduledBackup(ctx, path, folder, now, options);
    }
    // Reached after a cancelled or failed backup too. The outcome keeps the status of the backup
    // beside the reopening error, so a backup can be Made and the database still not be open.
    outcome.reopenError = OpenMeasurementDatabase(db, path);
    // Once the end is requested the error is only returned, since a message box would hold the end
    // up.
    if (outcome.reopenError != 0 && !EndRequested() && options.reports.reopenFailed)
        options.reports.reopenFailed(ReopenAfterBackupFailedText(outcome.reopenError));
    return outcome;
}

// Takes no connection, so it neither closes nor reopens one, and it asks neither whether a backup
// is due nor for a missing device. The copy is not passed to RecordBackup; only its date is
// stored, so the next scheduled backup is counted from it.
BackupOutcome BackupDatabaseBeforeUpgrade(const app::AppContext& ctx, const QString& path, int oldVersion,
                                          const BackupOptions& options) {
    const StopAtEnd stop;
    QString folder = configuredBackupFolder(ctx);
    // Only the drive has to exist here: a configured folder that is not there yet is kept and
    // created below, where BackupDatabase would turn to the default folder.
    if (!app::DriveExists(folder)) folder = app::DefaultBackupFolder(ctx);
    if (IsDatabaseHeldElsewhere(path)) return outcomeOf(BackupStatus::DatabaseHeld);
    if (!app::FolderExists(folder)) app::CreateFolderTree(folder);
    const QString destination = app::JoinPath(folder, PreUpgradeBackupName(path, options.clock(), oldVersion));
    if (const BackupStatus copied = makeCheckedCopy(path, destination, folder, options); copied != BackupStatus::Made)
        return outcomeOf(copied);
    // Reached only with a finished copy, so a failed one leaves the date of the last backup as it
    // was.
    recordBackupDate(ctx, options.clock());
    return outcomeOf(BackupStatus::Made, destination);
}

}  // namespace db
