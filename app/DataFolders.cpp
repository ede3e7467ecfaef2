#include "app/DataFolders.h"

#include "core/AppContext.h"
#include "core/Paths.h"
#include "core/SysInfo.h"

namespace app {

namespace {
const QString RelativeDataFolder = QStringLiteral("Tavistel/VTNK7");

QString withSlash(const QString& folder) { return folder.endsWith('/') ? folder : folder + '/'; }
}  // namespace

PlatformVersion CurrentPlatformVersion() {
    const SysInfo info;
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
    appContext().UserDataFolder = withSlash(GetShortPath(folders.user));
    appContext().SharedDataFolder = withSlash(GetShortPath(folders.shared));
}

}  // namespace app
