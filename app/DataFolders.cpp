/*
 * Finds the folders for shared and per-user data, makes them, and puts into words why one cannot
 * be used. CreateDataFolders() takes its paths from DataFolderPaths() and leaves them in the
 * application context, where DatabaseStartup::run() looks for the password file.
 * SharedFolderProblem() gives the reason that the two text functions build into a message.
 */
#include "app/DataFolders.h"

#include "core/AppContext.h"
#include "core/Paths.h"
#include "core/SysInfo.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace app {

namespace {
const QString RelativeDataFolder = QStringLiteral("Tavistel/VTNK7");
}  // namespace

PlatformVersion CurrentPlatformVersion() {
    const SysInfo info(appContext());
    return {info.WinNTPlatform(), int(info.dwMajorVersion()), int(info.dwMinorVersion())};
}

DataFolders DataFolderPaths(const PlatformVersion& platform) {
    // NT 6.0 and 6.1 take the common documents folder; 5.1, or a platform that is not NT, takes
    // the common application-data folder.
    const bool documents = platform.minorVersion >= 0 && platform.majorVersion >= 6 && platform.ntPlatform;
    const QString sharedBase =
        GetShellFolderPath(documents ? FolderId::CommonDocuments : FolderId::CommonAppData);
    const QString userBase = GetShellFolderPath(FolderId::LocalAppData);
    return {JoinPath(sharedBase, RelativeDataFolder), JoinPath(userBase, RelativeDataFolder)};
}

void CreateDataFolders(const PlatformVersion& platform) {
    const DataFolders folders = DataFolderPaths(platform);
    if (!FolderExists(folders.shared)) CreateFolderTree(folders.shared);
    if (!FolderExists(folders.user)) CreateFolderTree(folders.user);
    // The paths are kept even when the creation above failed; SharedFolderProblem() is what tells
    // whether a folder can be used.
    appContext().UserDataFolder = GetShortPath(folders.user);
    appContext().SharedDataFolder = GetShortPath(folders.shared);
    appContext().DocumentsFolder = GetShellFolderPath(FolderId::Personal);
}

QString MachineSharedDataFolder() {
    return JoinPath(QStringLiteral(VELTRANO_SHARED_DATA_BASE), RelativeDataFolder);
}

void ShareFilesWithGroupOf(const QString& folder) {
    struct stat st {};
    // A folder without the set-group-ID bit, or one that cannot be examined, leaves the mask
    // alone.
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !(st.st_mode & S_ISGID)) return;
    // umask() gives the old mask only by setting a new one, so 0 goes in for a moment. The group's
    // read and write bits are then cleared from the old mask for the whole process: 077 becomes
    // 017, and 022 becomes 002.
    const mode_t mask = ::umask(0);
    ::umask(mask & ~(S_IRGRP | S_IWGRP));
}

namespace {
// Whether the path lies on a file system mounted read-only, where no user may
// write whatever group they are in.
bool onReadOnlyFileSystem(const QString& path) {
    struct statvfs fs {};
    return ::statvfs(QFile::encodeName(path).constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
}

// Why a folder that is missing could not be made: the nearest level that is
// there refuses new folders, in the system's words with that level's name;
// no reason when it would take them.
FolderProblem refusalToMake(const QString& folder) {
    QString level = QFileInfo(folder).absoluteFilePath();
    // Climbs until a level exists: for /a/b/c with only /a there, it stops at /a. The root is its
    // own parent, which ends the loop.
    while (!QFileInfo::exists(level) && QFileInfo(level).absolutePath() != level)
        level = QFileInfo(level).absolutePath();
    const QByteArray name = QFile::encodeName(level);
    // errno is read straight after access(), before another call can change it. Making a folder
    // needs both write and search permission on its parent.
    const int error = !QFileInfo(level).isDir() ? ENOTDIR : ::access(name.constData(), W_OK | X_OK) != 0 ? errno : 0;
    const QString reason = QStringLiteral("the folder does not exist and cannot be made");
    if (error == 0) return {reason, false};
    return {reason + QStringLiteral(" (\"%1\": %2)").arg(level, QString::fromLocal8Bit(std::strerror(error))),
            error == EROFS};
}
}  // namespace

FolderProblem SharedFolderProblem(const QString& folder) {
    if (!FolderExists(folder)) return refusalToMake(folder);
    if (IsFolderWritable(folder)) return {};
    if (onReadOnlyFileSystem(folder)) return {QStringLiteral("the folder is on a read-only file system"), true};
    return {QStringLiteral("this user may not write in it"), false};
}

QString SharedFolderFallbackText(const QString& folder, const FolderProblem& problem, const QString& instead) {
    // One arg() call with all three values fills the places in a single pass, so a "%2" inside a
    // folder's name is left alone.
    QString text = QStringLiteral("The shared data folder \"%1\" cannot be used: %2.\n\n"
                                  "VTN keeps this user's settings and database in \"%3\" instead, apart from the "
                                  "other users of this computer.")
                       .arg(folder, problem.reason, instead);
    // Joining the practice's group lets a user in, but nobody writes on a read-only file system.
    if (!problem.readOnlyFileSystem)
        text += QStringLiteral(" To share one database, add this user to the group \"tavistel\".");
    return text;
}

QString NoDataFolderText(const QString& folder, const FolderProblem& problem) {
    return QStringLiteral("The data folder \"%1\" cannot be used: %2.\n\nVTN will now close.")
        .arg(folder, problem.reason);
}

}  // namespace app
