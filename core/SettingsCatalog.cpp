#include "core/SettingsCatalog.h"

#include "core/AppContext.h"
#include "core/IniFile.h"
#include "core/NumberText.h"
#include "core/Paths.h"

namespace app {

QString settings::ColumnKey(int column) {
    return QStringLiteral("Column%1").arg(column, 2, 10, QLatin1Char('0'));
}

QString SettingsFilePath(SettingsFile file) {
    const AppContext& ctx = appContext();
    return file == SettingsFile::Shared ? JoinPath(ctx.SharedDataFolder, settings::SettingsFileName)
                                        : JoinPath(ctx.UserDataFolder, settings::PreferencesFileName);
}

QString SettingsFilePath() {
    return SettingsFilePath(SettingsFile::Shared);
}

QString PreferencesFilePath() {
    return SettingsFilePath(SettingsFile::User);
}

QString DefaultDatabasePath() {
    return JoinPath(appContext().SharedDataFolder, settings::DefaultDatabaseName);
}

QString DefaultBackupFolder() {
    return JoinPath(appContext().SharedDataFolder, settings::DefaultBackupFolderName);
}

namespace {

QString readValue(SettingsFile file, const QString& section, const char* key,
                  const QString& fallback) {
    return ReadIniValue(SettingsFilePath(file), section, QString::fromLatin1(key), fallback);
}

}  // namespace

QString ReadSettingIn(const QString& section, const SettingKey& key) {
    return readValue(key.file, section, key.key, key.defaultValue);
}

QString ReadSetting(const SettingKey& key) {
    return ReadSettingIn(key.section, key);
}

QString ReadSetting(const SettingKey& key, const QString& fallback) {
    return readValue(key.file, key.section, key.key, fallback);
}

bool WriteSetting(const SettingKey& key, const QString& value) {
    IniFile ini;
    ini.setPath(SettingsFilePath(key.file));
    ini.setSection(key.section);
    ini.setKey(key.key);
    ini.setValue(value);
    return ini.Success();
}

double ReadNumberSetting(const SettingKey& key) {
    return ParseLeadingNumber(ReadSetting(key));
}

bool ReadFlagSetting(const SettingKey& key) {
    return ReadNumberSetting(key) != 0.0;
}

bool IsReservedSection(const QString& section) {
    const QString name = section.trimmed();
    for (const QString& reserved : settings::ReservedSections)
        if (name.compare(reserved, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void EnsureBackupEnabled() {
    if (ParseLeadingNumber(ReadSetting(settings::DBBackupFreq, "0")) != 0.0) return;
    WriteSetting(settings::DBBackupFreq, "1");
    WriteSetting(settings::DBLastBackup, "0");
}

}  // namespace app
