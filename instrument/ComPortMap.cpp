/*
 * Turns a COM number into a device path and tests whether a device stands there. A look-up asks
 * the settings reader first and uses the fixed table only when that gives nothing. The factories
 * merely bind a settings path into a reader; the IniFile itself is made inside each call from
 * devicePath.
 */
#include "instrument/ComPortMap.h"

#include "core/AppContext.h"
#include "core/IniFile.h"
#include "core/Paths.h"

#include <QFile>
#include <sys/stat.h>

namespace instrument {

namespace {

constexpr int kFirstPort = 1;
constexpr int kLastPort = 16;

QString readDeviceKey(const QString& iniPath, const QString& key) {
    app::IniFile ini;
    ini.setPath(iniPath);
    ini.setSection(QStringLiteral("Device"));
    ini.setKey(key);
    return ini.Value();
}

}  // namespace

ComPortMap ComPortMap::fromSettingsFile(const QString& settingsIniPath) {
    return ComPortMap([settingsIniPath](const QString& key) { return readDeviceKey(settingsIniPath, key); });
}

ComPortMap ComPortMap::fromSharedSettings(const app::AppContext& ctx) {
    return fromSettingsFile(app::JoinPath(ctx.SharedDataFolder, QStringLiteral("Settings.ini")));
}

QString ComPortMap::defaultDevicePath(int comNumber) {
    if (comNumber >= 1 && comNumber <= 4) return QStringLiteral("/dev/ttyS%1").arg(comNumber - 1);
    if (comNumber >= 5 && comNumber <= 12) return QStringLiteral("/dev/ttyUSB%1").arg(comNumber - 5);
    if (comNumber >= 13 && comNumber <= 16) return QStringLiteral("/dev/ttyACM%1").arg(comNumber - 13);
    return {};
}

// The range check comes before the reader, so a key such as COM17 is never looked up. Trimming
// makes a value of blanks count as unset: COM6 then gives /dev/ttyUSB1.
QString ComPortMap::devicePath(int comNumber) const {
    if (comNumber < kFirstPort || comNumber > kLastPort) return {};
    if (reader_) {
        const QString configured = reader_(QStringLiteral("COM%1").arg(comNumber)).trimmed();
        if (!configured.isEmpty()) return configured;
    }
    return defaultDevicePath(comNumber);
}

bool ComPortExists(int port, const ComPortMap& map) {
    const QString path = map.devicePath(port);
    if (path.isEmpty()) return false;
    struct stat info {};
    // stat follows symbolic links, so a configured link to a serial device counts, while a regular
    // file or a directory does not.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

}  // namespace instrument
