#pragma once

// The backups "Settings.ini" lists in [Backups] ("0001", "0002" = a copy's
// path), read from the settings of the program's context.

#include "core/AppContext.h"
#include "core/IniFile.h"
#include "core/SettingsCatalog.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace testing_db {

inline app::IniFile backupsSection() {
    app::IniFile ini;
    ini.setPath(app::SettingsFilePath(app::appContext()));
    ini.setSection(app::settings::BackupsSection);
    return ini;
}

inline QString backupListed(const QString& key) {
    app::IniFile ini = backupsSection();
    ini.setKey(key);
    return ini.Value();
}

inline QStringList backupKeys() {
    app::IniFile ini = backupsSection();
    QStringList keys;
    std::int32_t count = 0;
    ini.EnumerateKey(keys, count);
    return keys;
}

}  // namespace testing_db
