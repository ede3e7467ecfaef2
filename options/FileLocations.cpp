/*
 * Judges database paths and backup folders by what exists on disk, the kind of drive and whether a
 * file passes the database check. The functions keep no state: questions that depend on the
 * machine or the program go through the FileProbes argument, which StandardProbes fills with the
 * real checks. Each verdict is an enum value, and the message functions at the end turn refusals
 * into text.
 */
#include "options/FileLocations.h"

#include "core/Paths.h"
#include "database/MeasurementDatabase.h"

#include <QFileInfo>

namespace options {

FileProbes StandardProbes(const QString& databaseInUse, std::function<DriveKind(const QString&)> driveKind) {
    FileProbes probes;
    probes.isValidDatabase = [](const QString& path) { return db::IsValidDatabase(path); };
    probes.driveKind = std::move(driveKind);
    probes.isFolderWritable = [](const QString& folder) { return app::IsFolderWritable(folder); };
    probes.databaseInUse = databaseInUse;
    return probes;
}

bool IsDatabaseInUse(const QString& path, const FileProbes& probes) {
    if (path.isEmpty() || probes.databaseInUse.isEmpty()) return false;
    // canonicalFilePath() resolves links and relative parts, and is empty for a file that does not
    // exist. The check for empty keeps two missing files from counting as the same one.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(probes.databaseInUse).canonicalFilePath();
}

namespace {
bool isValidOther(const QString& path, const FileProbes& probes) {
    // The order matters: the open database is ruled out before the validity probe could run on it.
    // A folder, or a missing probe, also gives false.
    return !IsDatabaseInUse(path, probes) && QFileInfo(path).isFile() && probes.isValidDatabase &&
           probes.isValidDatabase(path);
}
DriveKind kindOf(const QString& folder, const FileProbes& probes) {
    // Without a drive probe each folder counts as an ordinary drive, so the drive rules refuse
    // nothing.
    return probes.driveKind ? probes.driveKind(folder) : DriveKind::Other;
}
}  // namespace

PathChange DatabasePathChanged(const QString& text, const FileProbes& probes) {
    if (!app::FileExists(text)) return PathChange::ChangedApplyOn;
    return isValidOther(text, probes) ? PathChange::ChangedNamesRule : PathChange::None;
}

DatabaseChoice CheckChosenDatabase(const QString& path, const FileProbes& probes) {
    const DriveKind kind = kindOf(app::GetFolderPart(path), probes);
    // The drive is judged first, so even a valid database on a removable drive is refused.
    if (kind == DriveKind::Removable || kind == DriveKind::CdRom) return DatabaseChoice::OnRemovableDrive;
    // A path where nothing exists is accepted, as the place for a new database.
    if (!app::FileExists(path) || isValidOther(path, probes)) return DatabaseChoice::Accepted;
    return DatabaseChoice::NotValid;
}

BackupFolderCheck CheckBackupFolder(const QString& folder, const FileProbes& probes) {
    if (folder.isEmpty() || !app::FileExists(folder)) return BackupFolderCheck::NotChecked;
    switch (kindOf(folder, probes)) {
    case DriveKind::Removable:
        // A removable drive is fine only when a probe confirms writing; with no probe set it
        // counts as not writable.
        return probes.isFolderWritable && probes.isFolderWritable(folder) ? BackupFolderCheck::Fine
                                                                          : BackupFolderCheck::NotWritableRemovable;
    case DriveKind::CdRom: return BackupFolderCheck::OnCdRom;
    case DriveKind::Other: break;
    }
    return BackupFolderCheck::Fine;
}

QString RemovableDatabaseMessage() {
    return QStringLiteral("The VTN database can not be located on a removable or CD-ROM drive type.");
}

QString NotValidDatabaseMessage(const QString& path) {
    return QStringLiteral("The database named \"%1\" is not a valid VTN database.").arg(path);
}

QString BackupFolderMessage(BackupFolderCheck check) {
    switch (check) {
    case BackupFolderCheck::NotWritableRemovable:
        return QStringLiteral("The VTN backup database can not be located on a non writable removable drive.");
    case BackupFolderCheck::OnCdRom:
        return QStringLiteral("The VTN backup database can not be located on a CD-ROM drive type.");
    default: return {};
    }
}

}  // namespace options
