/*
 * Checks that Qt's temporary path is an existing folder and ends it with a slash.
 */
#include "core/TempFolder.h"

#include <QDir>
#include <QFileInfo>

namespace app {

QString GetTempFolder() {
    const QString path = QDir::tempPath();
    if (path.isEmpty() || !QFileInfo(path).isDir()) return {};
    return path.endsWith('/') ? path : path + '/';
}

}  // namespace app
