/*
 * Finds a setting's text in one of two ini files and writes it back. The catalogue entry drives
 * each access: it names the file, section and key and says how blanks are treated. Text reads meet
 * in readValue, and the number and flag reads parse what ReadSetting returns. No value is kept
 * here, so a read goes to IniFile's layer again each time.
 */
#include "core/SettingsCatalog.h"

#include "core/AppContext.h"
#include "core/IniFile.h"
#include "core/NumberText.h"
#include "core/Paths.h"

namespace app {

// The number is padded to at least two digits: 3 gives "Column03" and 12 gives "Column12".
QString settings::ColumnKey(int column) {
    return QStringLiteral("Column%1").arg(column, 2, 10, QLatin1Char('0'));
}

QString SettingsFilePath(const AppContext& ctx, SettingsFile file) {
    return file == SettingsFile::Shared ? JoinPath(ctx.SharedDataFolder, settings::SettingsFileName)
                                        : JoinPath(ctx.UserDataFolder, settings::PreferencesFileName);
}

QString SettingsFilePath(const AppContext& ctx) {
    return SettingsFilePath(ctx, SettingsFile::Shared);
}

QString PreferencesFilePath(const AppContext& ctx) {
    return SettingsFilePath(ctx, SettingsFile::User);
}

QString DefaultDatabasePath(const AppContext& ctx) {
    return JoinPath(ctx.SharedDataFolder, settings::DefaultDatabaseName);
}

QString DefaultBackupFolder(const AppContext& ctx) {
    return JoinPath(ctx.SharedDataFolder, settings::DefaultBackupFolderName);
}

namespace {

QString readValue(const AppContext& ctx, const QString& section, const SettingKey& key, const QString& fallback) {
    return ReadIniValue(SettingsFilePath(ctx, key.file), section, QString::fromLatin1(key.key), fallback, key.blanks);
}

}  // namespace

// Only the section is replaced; the file, the default and the blank handling still come from the
// key.
QString ReadSettingIn(const AppContext& ctx, const QString& section, const SettingKey& key) {
    return readValue(ctx, section, key, key.defaultValue);
}

QString ReadSetting(const AppContext& ctx, const SettingKey& key) {
    return ReadSettingIn(ctx, key.section, key);
}

// The fallback takes the place of the catalogue's default, which is not consulted here.
QString ReadSetting(const AppContext& ctx, const SettingKey& key, const QString& fallback) {
    return readValue(ctx, key.section, key, fallback);
}

bool WriteSetting(const AppContext& ctx, const SettingKey& key, const QString& value) {
    IniFile ini;
    ini.setPath(SettingsFilePath(ctx, key.file));
    ini.setSection(key.section);
    ini.setKey(key.key);
    ini.setValue(value);
    return ini.Success();
}

double ReadNumberSetting(const AppContext& ctx, const SettingKey& key) {
    return ParseLeadingNumber(ReadSetting(ctx, key));
}

bool ReadFlagSetting(const AppContext& ctx, const SettingKey& key) {
    return ReadNumberSetting(ctx, key) != 0.0;
}

bool IsReservedSection(const QString& section) {
    // Blanks around the name and its case are ignored, so " main " counts as "Main".
    const QString name = section.trimmed();
    for (const QString& reserved : settings::ReservedSections)
        if (name.compare(reserved, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void EnsureBackupEnabled(const AppContext& ctx) {
    // The fallback "0" matters: the catalogue's default is "1", so a plain read of a missing key
    // would look switched on and nothing would be written.
    if (ParseLeadingNumber(ReadSetting(ctx, settings::DBBackupFreq, "0")) != 0.0) return;
    WriteSetting(ctx, settings::DBBackupFreq, "1");
    // Reached only when the schedule was off, so a running schedule keeps its record of the last
    // backup.
    WriteSetting(ctx, settings::DBLastBackup, "0");
}

}  // namespace app
