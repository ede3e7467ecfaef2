/*
 * Takes a database path to an open connection of the current version, or to the reason why
 * start-up cannot go on. run() opens the file and afterOpen() sorts the result: opened() looks at
 * structure and version and may replace, convert, upgrade or back up the file, while a failed open
 * leads to a new file or to the user's choice. useChosenFile() can send control back through
 * afterOpen(). The steps share db_ and path_, and path_ changes when the user picks another file,
 * so later steps work from it and not from run()'s argument.
 */
#include "app/DatabaseStartup.h"
#include "widgets/BoxAnswers.h"
#include "widgets/WaitCursor.h"

#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "core/Paths.h"
#include "core/Prompts.h"
#include "core/SettingsCatalog.h"
#include "app/frmSplash.h"
#include "widgets/StatusDisplay.h"
#include "database/backup/Backup.h"
#include "database/BestMeasures.h"
#include "database/DatabasePassword.h"
#include "database/engine/JetErrors.h"
#include "database/engine/StopAtEnd.h"
#include "database/MeasurementDatabase.h"
#include "database/Schema.h"
#include "database/StructureCheck.h"
#include "database/Upgrade.h"
#include "database/windows/frmDBLoc.h"

#include <QGuiApplication>
#include <QLocale>

namespace app {

namespace {

// Major and minor in one number that can be compared: 7 and 3 would give 703. The order holds only
// while the minor number stays below 100.
constexpr int kCurrentVersion = db::kProgramMajor * 100 + db::kProgramMinor;

const QString CreatingText = QStringLiteral("Creating a new empty database...");
const QString FillingText = QStringLiteral("Filling tables with their default values...");
const QString BackingUpText = QStringLiteral("Backing up old database...");
const QString UpdatingText = QStringLiteral("Updating database...");
const QString ClosingLine = QStringLiteral("\n\nVTN will now close.");


// A file whose structure cannot even be read is no database of ours.
int structureOfOpenDatabase(db::Database& database) {
    const db::ReadResult<int> structure = db::CheckDatabaseStructure(database);
    // A failed read gives 0, which the callers take as corrupted, so it leads to the offer of a
    // new database and not to an error message.
    return structure.ok() ? structure.value : 0;
}

MissingDatabaseAnswer askWithDialog(const QString& path) {
    frmDBLoc dialog(appContext(), prompts(), forms());
    dialog.setDlgFileName(path);
    app::RunToAnswer(dialog);
    // DialogResult goes out unchanged, because missingDatabase() compares it with the dialog's own
    // constants.
    return {dialog.DialogResult, dialog.FileName()};
}

// Runs a routine that raises the engine's failures; the error number, 0 when
// it went through.
int errorOf(const std::function<void()>& routine) {
    try {
        routine();
        return 0;
    } catch (const db::Error& e) {
        // 0 means success to the callers, so an error that carries no number is given the general
        // one.
        return e.number() != 0 ? e.number() : db::err::EngineFailure;
    } catch (const std::exception&) {
        return db::err::EngineFailure;
    }
}

}  // namespace

QString NoPermissionText() { return QStringLiteral("You do not have permission to open the VTN database."); }

QString CreateFailedText(const QString& path, int error) {
    const QString sentence =
        QStringLiteral("A new VTN database could not be created as \"%1\" (error %2).").arg(path).arg(error);
    return db::WithDiskErrorReason(sentence, error) + ClosingLine;
}

QString OpenFailedText(const QString& path, int error) {
    if (error == db::err::NoPermission) return NoPermissionText();
    return QStringLiteral("The VTN database \"%1\" could not be opened (error %2).").arg(path).arg(error) +
           ClosingLine;
}

QString UpdateFailedText(const QString& path, int error, bool fileUnchanged) {
    // The disk's reason comes first, then the note on the file, then the closing line; the note
    // may be added only where the caller knows that the file did not change.
    QString text = db::WithDiskErrorReason(
        QStringLiteral("The VTN database \"%1\" could not be updated for this version of VTN (error %2).")
            .arg(path)
            .arg(error),
        error);
    if (fileUnchanged) text += QStringLiteral(" The file has been left as it was.");
    return text + ClosingLine;
}

QString KeptAsideText(const QString& aside) {
    return QStringLiteral("The earlier database file has been kept as \"%1\".").arg(aside);
}

QString UpdatingProgressText(qint64 done, qint64 total) {
    const QLocale locale;
    return QStringLiteral("%1 %2 of %3").arg(UpdatingText, locale.toString(done), locale.toString(total));
}

DatabaseStartup::Operations DatabaseStartup::standardOperations() {
    Operations ops;
    // The seed rows and the version come with the file: a start killed while it
    // is made leaves no file that looks like an older version.
    ops.createNewDatabase = [](const QString& path) {
        return db::CreateNewDatabase(path, db::NewDatabaseRows::Defaults);
    };
    ops.upgradeDatabase = [](db::Database& db, const QString& path, const db::RecalculateOptions& recalculation) {
        return db::UpgradeDatabase(db, appContext(), path, recalculation);
    };
    ops.recalculateBestMeasures = db::RecalculateBestMeasures;
    ops.addVersionRecord = db::AddVersionRecord;
    ops.chooseDatabase = askWithDialog;
    return ops;
}

// db and status are kept by reference, so both must outlive this object.
DatabaseStartup::DatabaseStartup(db::Database& db, widgets::StatusDisplay& status, Operations operations)
    : db_(db), status_(status), ops_(std::move(operations)) {}

// The busy window with the hourglass, and the splash out of its way, for the
// scheduled backup and the copy made before an upgrade.
db::BackupOptions DatabaseStartup::backupOptions() {
    db::BackupOptions options;
    options.progress.hideSplash = HideSplash;
    // Override cursors stack up in Qt, so each showBusy needs its own hideBusy or the hourglass
    // stays. The lambdas hold this object's address: the options must not be used after it is
    // gone.
    options.progress.showBusy = [this](const QString& text) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        status_.ShowProgressMessage(text);
    };
    options.progress.hideBusy = [this] {
        status_.HideProgressMessage();
        QGuiApplication::restoreOverrideCursor();
    };
    options.reports = db::ReportsThrough(prompts());
    return options;
}

// The recomputation of an upgrade: every core, its progress in the busy window.
db::RecalculateOptions DatabaseStartup::busyWindowProgress() {
    db::RecalculateOptions options;
    options.progress = [this](qint64 done, qint64 total) {
        status_.ShowProgressMessage(UpdatingProgressText(done, total));
    };
    return options;
}

DatabaseStartup::Outcome DatabaseStartup::run(const QString& path, bool firstStart) {
    path_ = path;
    firstStart_ = firstStart;
    // Has to come before the open below, and SharedDataFolder must be filled by then, as
    // CreateDataFolders() does.
    db::LoadDatabasePassword(JoinPath(appContext().SharedDataFolder, db::kDatabasePasswordFileName));
    return afterOpen(db::OpenMeasurementDatabase(db_, path_));
}

DatabaseStartup::Outcome DatabaseStartup::afterOpen(int result) {
    if (result == 0) return opened();
    CloseSplash();
    // Tested before the other failures: without permission the user is offered neither a new
    // database nor another file.
    if (result == db::err::NoPermission) {
        prompts().message(NoPermissionText(), MsgButtons::OK, MsgIcon::Critical);
        return Outcome::Quit;
    }
    // On a first start there is no earlier database to look for, so the new one is made without
    // asking.
    return firstStart_ ? createNew(false) : missingDatabase();
}

DatabaseStartup::Outcome DatabaseStartup::opened() {
    const int structure = structureOfOpenDatabase(db_);
    if (structure == 0) return replaceCorrupted();
    // A conversion that succeeds ends start-up here, without the version check or the scheduled
    // backup below.
    if (structure == 2) return convertOldLayout();
    const db::ReadResult<std::int16_t> version = db::GetDatabaseVersion(db_);
    if (!version.ok()) return fail(OpenFailedText(path_, version.error));
    // A file of this version or a newer one skips the upgrade and goes straight to the scheduled
    // backup.
    if (version.value < kCurrentVersion) {
        if (const Outcome upgraded = upgradeOldVersion(version.value); upgraded != Outcome::Opened) return upgraded;
        EnsureBackupEnabled(appContext());
    }
    return scheduledBackup();
}

DatabaseStartup::Outcome DatabaseStartup::replaceCorrupted() {
    CloseSplash();
    // Any answer but Yes ends start-up with the file left in its place.
    const MsgResult answer = prompts().message(
        QStringLiteral("The database is corrupted.\nDo you want to create a new one?"), MsgButtons::YesNo,
        MsgIcon::Critical);
    // The new database moves the old file aside under a time-stamped name,
    // which the user is told.
    return answer == MsgResult::Yes ? createNew(true) : Outcome::Quit;
}

DatabaseStartup::Outcome DatabaseStartup::convertOldLayout() {
    int error = 0;
    {
        // The block ends the hourglass before fail() can show its message box.
        WaitCursor wait;
        HideSplash();
        db::CloseMeasurementDatabase(db_);
        status_.ShowProgressMessage(BackingUpText);
        // An old layout has no version rows: the copy is named for version 0.
        db::BackupDatabaseBeforeUpgrade(appContext(), path_, 0, backupOptions());
        status_.ShowProgressMessage(UpdatingText);
        // An end requested during the backup keeps the upgrade from starting. The routine gets db_
        // closed and must leave it open when it succeeds, since nothing here opens it again and
        // useChosenFile() reads the version from it next.
        if (!db::EndRequested()) error = ops_.upgradeDatabase(db_, path_, busyWindowProgress());
        status_.HideProgressMessage();
    }
    // Tested before the error, so that work cut short by the system's end is not reported as a
    // failure.
    if (db::EndRequested()) return Outcome::Ended;
    return error == 0 ? Outcome::Opened : fail(UpdateFailedText(path_, error, true));
}

DatabaseStartup::Outcome DatabaseStartup::upgradeOldVersion(int version) {
    QString failure;
    {
        WaitCursor wait;
        HideSplash();
        status_.ShowProgressMessage(BackingUpText);
        // The file is copied with the connection closed; recomputeAndStamp() opens it again.
        db::CloseMeasurementDatabase(db_);
        db::BackupDatabaseBeforeUpgrade(appContext(), path_, version, backupOptions());
        status_.ShowProgressMessage(UpdatingText);
        if (!db::EndRequested()) failure = recomputeAndStamp();
        status_.HideProgressMessage();
    }
    // As in the conversion, the system's end goes before a failure message.
    if (db::EndRequested()) return Outcome::Ended;
    return failure.isEmpty() ? Outcome::Opened : fail(failure);
}

// Opens the file again after its copy, recomputes every reading and records
// this version; what went wrong, "" when nothing did.
QString DatabaseStartup::recomputeAndStamp() {
    if (const int openError = db::OpenMeasurementDatabase(db_, path_); openError != 0)
        return OpenFailedText(path_, openError);
    // The version is recorded last. When the recomputation throws, the record is not reached, the
    // file still counts as old, and the next start upgrades it again.
    const int updateError = errorOf([this] {
        ops_.recalculateBestMeasures(db_, busyWindowProgress());
        ops_.addVersionRecord(db_);
    });
    // The recomputation works in the open database itself, so the message does not say that the
    // file was left as it was.
    return updateError != 0 ? UpdateFailedText(path_, updateError, false) : QString();
}

DatabaseStartup::Outcome DatabaseStartup::scheduledBackup() {
    // A database that could not be opened again after its copy has been
    // reported already; the program cannot go on without it.
    const db::BackupOutcome backup = db::BackupDatabase(db_, appContext(), path_, backupOptions());
    if (db::EndRequested()) return Outcome::Ended;
    // Only a warning: the outcome still depends on whether the database could be opened again.
    if (backup.status == db::BackupStatus::SettingsUnwritable) {
        HideSplash();
        prompts().message(db::BackupNotRecordedText(SettingsFilePath(appContext()), backup.settingsError),
                          MsgButtons::OK, MsgIcon::Exclamation);
    }
    return backup.reopenError == 0 ? Outcome::Opened : Outcome::Quit;
}

DatabaseStartup::Outcome DatabaseStartup::createNew(bool announceFilling) {
    QString failure;
    QString aside;
    {
        WaitCursor wait;
        status_.ShowStatusMessage(CreatingText);
        // The old file is about to be moved aside, so the connection lets go of it first.
        db::CloseMeasurementDatabase(db_);
        // aside is filled only when the routine returns; if it throws, the name stays empty and no
        // message about a kept file appears.
        const int createError = errorOf([this, &aside] { aside = ops_.createNewDatabase(path_); });
        if (createError != 0) {
            failure = CreateFailedText(path_, createError);
        } else {
            if (announceFilling) status_.ShowStatusMessage(FillingText);
            const int openError = db::OpenMeasurementDatabase(db_, path_);
            if (openError != 0) failure = OpenFailedText(path_, openError);
        }
        status_.HideStatusMessage();
    }
    // A damaged file may still be recovered: the user learns where it went.
    if (!aside.isEmpty()) prompts().message(KeptAsideText(aside), MsgButtons::OK, MsgIcon::Information);
    // Comes after the message about the kept file, so the user learns where that file is even when
    // the new one would not open.
    return failure.isEmpty() ? Outcome::Opened : fail(failure);
}

DatabaseStartup::Outcome DatabaseStartup::missingDatabase() {
    const MissingDatabaseAnswer answer = ops_.chooseDatabase(path_);
    switch (answer.result) {
    case frmDBLoc::CreateBlank: return createNew(false);
    case frmDBLoc::UseChosenFile: return useChosenFile(answer.fileName);
    // Cancel lands here, as does a dialog result that is neither of the two above.
    default: return Outcome::Quit;
    }
}

DatabaseStartup::Outcome DatabaseStartup::useChosenFile(const QString& file) {
    db::CloseMeasurementDatabase(db_);
    path_ = file;
    // Written before the open, so the choice stays in the settings even when the file fails to
    // open below.
    WriteSetting(appContext(), settings::DBFileName, path_);
    // The dialog found the file valid, but it may still refuse to open here
    // (another program holding it): that is a failed open like any other.
    const int result = db::OpenMeasurementDatabase(db_, path_);
    if (result != 0) {
        // With firstStart_ false, afterOpen() asks again or reports the missing permission; it
        // does not make a new file at the chosen path unasked.
        firstStart_ = false;
        return afterOpen(result);
    }
    const int structure = structureOfOpenDatabase(db_);
    if (structure == 0) return replaceCorrupted();
    if (structure == 2) {
        // Unlike in opened(), a converted file goes on to the version check below.
        if (const Outcome converted = convertOldLayout(); converted != Outcome::Opened) return converted;
    }
    const db::ReadResult<std::int16_t> version = db::GetDatabaseVersion(db_);
    if (!version.ok()) return fail(OpenFailedText(path_, version.error));
    // A chosen file that is current is used at once, with no scheduled backup in this start.
    return version.value < kCurrentVersion ? upgradeOldVersion(version.value) : Outcome::Opened;
}

// Closes the splash before the message box, and gives Quit so that callers can return its result
// directly.
DatabaseStartup::Outcome DatabaseStartup::fail(const QString& message) {
    CloseSplash();
    prompts().message(message, MsgButtons::OK, MsgIcon::Critical);
    return Outcome::Quit;
}

}  // namespace app
