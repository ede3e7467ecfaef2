#include "app/DataFolders.h"

#include "core/AppContext.h"
#include "core/Paths.h"
#include "core/SysInfo.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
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
    appContext().UserDataFolder = GetShortPath(folders.user);
    appContext().SharedDataFolder = GetShortPath(folders.shared);
}

QString MachineSharedDataFolder() {
    return JoinPath(QStringLiteral(VELTRANO_SHARED_DATA_BASE), RelativeDataFolder);
}

void ShareFilesWithGroupOf(const QString& folder) {
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !(st.st_mode & S_ISGID)) return;
    const mode_t mask = ::umask(0);
    ::umask(mask & ~(S_IRGRP | S_IWGRP));
}

namespace {
// Why a folder that is missing could not be made: the nearest level that is
// there refuses new folders, in the system's words with that level's name;
// empty when it would take them.
QString refusalToMake(const QString& folder) {
    QString level = QFileInfo(folder).absoluteFilePath();
    while (!QFileInfo::exists(level) && QFileInfo(level).absolutePath() != level)
        level = QFileInfo(level).absolutePath();
    const QByteArray name = QFile::encodeName(level);
    const int error = !QFileInfo(level).isDir() ? ENOTDIR : ::access(name.constData(), W_OK | X_OK) != 0 ? errno : 0;
    if (error == 0) return {};
    return QStringLiteral(" (\"%1\": %2)").arg(level, QString::fromLocal8Bit(std::strerror(error)));
}
}  // namespace

QString SharedFolderProblem(const QString& folder) {
    if (!FolderExists(folder))
        return QStringLiteral("the folder does not exist and cannot be made") + refusalToMake(folder);
    if (!IsFolderWritable(folder)) return QStringLiteral("this user may not write in it");
    return {};
}

QString SharedFolderFallbackText(const QString& folder, const QString& problem, const QString& instead) {
    return QStringLiteral("The shared data folder \"%1\" cannot be used: %2.\n\n"
                          "VTN keeps this user's settings and database in \"%3\" instead, apart from the "
                          "other users of this computer. To share one database, add this user to the group "
                          "\"tavistel\".")
        .arg(folder, problem, instead);
}

QString NoDataFolderText(const QString& folder, const QString& problem) {
    return QStringLiteral("The data folder \"%1\" cannot be used: %2.\n\nVTN will now close.").arg(folder, problem);
}

}  // namespace app
