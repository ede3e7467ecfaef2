#pragma once

#include <QString>
#include <functional>

namespace options {

// The kinds of drive the file choices tell apart.
enum class DriveKind { Other, Removable, CdRom };

// What the database and backup folder rules look at, replaceable in tests.
struct FileProbes {
    // A file of this program's database (the structure check passes).
    std::function<bool(const QString& path)> isValidDatabase;
    // The kind of drive that holds a folder (or its nearest existing parent).
    std::function<DriveKind(const QString& folder)> driveKind;
    std::function<bool(const QString& folder)> isFolderWritable;
    // The file of the database the program holds open: told by its canonical
    // path, since the probe of that file says nothing about what it is.
    QString databaseInUse;
};

// The program's probes; driveKind must be supplied by the caller.
FileProbes StandardProbes(const QString& databaseInUse, std::function<DriveKind(const QString&)> driveKind);

// The path names the open database (the same file by another spelling too).
bool IsDatabaseInUse(const QString& path, const FileProbes& probes);

// A change of the database path box's text.
enum class PathChange {
    None,              // an existing folder, another kind of file, the database in use
    ChangedApplyOn,    // nothing exists there: a new database after the restart
    ChangedNamesRule,  // another database of this program
};
PathChange DatabasePathChanged(const QString& text, const FileProbes& probes);

// A file chosen with "...".
enum class DatabaseChoice { Accepted, OnRemovableDrive, NotValid };
DatabaseChoice CheckChosenDatabase(const QString& path, const FileProbes& probes);

// A backup folder typed, loaded or chosen.
enum class BackupFolderCheck { NotChecked, Fine, NotWritableRemovable, OnCdRom };
BackupFolderCheck CheckBackupFolder(const QString& folder, const FileProbes& probes);

// The messages of these rules.
QString RemovableDatabaseMessage();
QString NotValidDatabaseMessage(const QString& path);
QString BackupFolderMessage(BackupFolderCheck check);  // "" for NotChecked and Fine

}  // namespace options
