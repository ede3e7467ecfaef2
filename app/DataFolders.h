#pragma once

#include <QString>

namespace app {

// The facts about the platform that decide where the shared data lives.
struct PlatformVersion {
    bool ntPlatform = true;
    int majorVersion = 6;
    int minorVersion = 0;
};

// The shared and per-user data folders: "Tavistel/VTNK7" under the common
// documents folder (the common application-data folder on older platforms) and
// under the user's local application-data folder.
struct DataFolders {
    QString shared;
    QString user;
};
// The facts of the platform the program runs on.
PlatformVersion CurrentPlatformVersion();

DataFolders DataFolderPaths(const PlatformVersion& platform = CurrentPlatformVersion());

// Works out both folders from the installed base folders, creates every missing
// level (a failure is not reported) and keeps them in SharedDataFolder and
// UserDataFolder.
void CreateDataFolders(const PlatformVersion& platform = CurrentPlatformVersion());

// The machine-wide shared data folder the setup makes for the practice's
// users ("Tavistel/VTNK7" under the base set at build time).
QString MachineSharedDataFolder();

// A shared data folder that is set-group-ID is shared by a group of users: the
// files the program makes from then on (settings, database, backups) are
// readable and writable by that group, whatever the user's file-creation mask.
void ShareFilesWithGroupOf(const QString& folder);

// Why a data folder, the shared one or this user's own, cannot hold the
// program's files: it is missing and cannot be made (with the level that
// refuses it and the system's reason), it is on a read-only file system, or
// this user may not write in it. No reason when it can.
struct FolderProblem {
    QString reason;
    bool readOnlyFileSystem = false;  // no user may write there, whatever group they are in
    bool isEmpty() const { return reason.isEmpty(); }
};
FolderProblem SharedFolderProblem(const QString& folder);

// What start-up says when the shared data folder cannot be used and the
// program keeps this user's own files in `instead`.
QString SharedFolderFallbackText(const QString& folder, const FolderProblem& problem, const QString& instead);
// What start-up says when no data folder can be used; the program ends.
QString NoDataFolderText(const QString& folder, const FolderProblem& problem);

}  // namespace app
