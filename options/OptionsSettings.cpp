/*
 * Loads, checks and saves the program's options, which are split over a shared settings file and a
 * user's preferences file. Both directions go through the local Settings class, which points one
 * IniFile at a path and reuses it for a run of keys. LoadOptions replaces unusable values by
 * defaults, while SaveOptions writes what it is given without checking it.
 */
#include "options/OptionsSettings.h"

#include "core/AppContext.h"
#include "core/IniFile.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "core/Paths.h"
#include "core/SettingsCatalog.h"

#include <cmath>
#include <limits>

namespace options {

namespace {

// Runs parallel to RowWidths: an index must mean the same column in both, and a column's stored
// key is numbered index + 1.
const char* const RowTexts[LayoutRowCount] = {"Name", "ID", "BirthDate", "Sex", "Race", "Group",
                                              "Patient Data Field 1", "Patient Data Field 2"};
// In twips, 1440 to the inch, so the name column starts two inches wide.
const int RowWidths[LayoutRowCount] = {2880, 840, 1440, 840, 1440, 1440, 2325, 2325};

// One settings object for a run of reads or writes.
class Settings {
public:
    explicit Settings(const QString& path) { ini_.setPath(path); }
    QString read(const char* section, const char* key, const QString& fallback = {},
                 app::BlankValue blanks = app::BlankValue::Empty) {
        // The IniFile keeps its settings between calls, so all four are set on every read;
        // otherwise the default or blank rule of the previous key would apply to this one.
        ini_.setSection(QString::fromLatin1(section));
        ini_.setKey(QString::fromLatin1(key));
        ini_.setDefault(fallback);
        ini_.setBlankValue(blanks);
        return ini_.Value();
    }
    QString read(const app::SettingKey& key) {
        return read(key.section, key.key, QString::fromLatin1(key.defaultValue), key.blanks);
    }
    bool write(const char* section, const QString& key, const QString& value) {
        ini_.setSection(QString::fromLatin1(section));
        ini_.setKey(key);
        ini_.setValue(value);
        return ini_.Success();
    }
    bool write(const app::SettingKey& key, const QString& value) {
        return write(key.section, QString::fromLatin1(key.key), value);
    }

private:
    app::IniFile ini_;
};

bool flag(const QString& text) { return app::ParseLeadingNumber(text) != 0.0; }

}  // namespace

// The row is not checked here; callers must stay within 0 to LayoutRowCount - 1.
QString LayoutRowText(int row) { return QString::fromLatin1(RowTexts[row]); }
int DefaultColumnWidth(int row) { return RowWidths[row]; }

QString SettingsFiles::defaultDatabase() const {
    return app::JoinPath(sharedFolder, QString::fromLatin1(app::settings::DefaultDatabaseName));
}
QString SettingsFiles::defaultBackupFolder() const {
    return app::JoinPath(sharedFolder, QString::fromLatin1(app::settings::DefaultBackupFolderName));
}

SettingsFiles SettingsFilesOf(const app::AppContext& context) {
    // Positional initialisation: the order must follow the members sharedFolder, settings,
    // preferences.
    return {context.SharedDataFolder,
            app::JoinPath(context.SharedDataFolder, QString::fromLatin1(app::settings::SettingsFileName)),
            app::JoinPath(context.UserDataFolder, QString::fromLatin1(app::settings::PreferencesFileName))};
}

int WholeNumberInRange(const QString& text, int min, int max, int fallback) {
    const double value = app::ParseLeadingNumber(text);
    // Rules out infinities, NaN and oversized numbers before rounding, so the cast below stays
    // within int.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<std::int32_t>::max()) return fallback;
    const auto whole = app::RoundHalfEven(value);
    // The range is tested after rounding. For 1 to 4, "0.5" rounds to 0 and gives the fallback,
    // while "2.5" rounds to 2 and is kept.
    return whole >= min && whole <= max ? static_cast<int>(whole) : fallback;
}

StoredOptions LoadOptions(const SettingsFiles& files) {
    namespace s = app::settings;
    StoredOptions o;
    Settings prefs(files.preferences);
    o.confirmExit = flag(prefs.read(s::ConfirmExit));
    o.showFilteredWaveform = flag(prefs.read(s::ShowFilteredWaveform));
    for (int row = 0; row < LayoutRowCount; ++row) {
        const QString text = prefs.read(s::DialogSection, s::ColumnKey(row + 1).toLatin1().constData(),
                                        QString::number(RowWidths[row]));
        // Fractions are dropped and negatives become 0, the hidden width: "840.9" gives 840 and
        // "-5" gives 0.
        o.columnWidths[row] = static_cast<int>(std::max(0.0, std::floor(app::ParseLeadingNumber(text))));
    }
    Settings shared(files.settings);
    const QString path = shared.read(s::DBFileName);
    // Only the form of the file name is checked, so a path whose file does not exist yet is kept.
    o.dbFileName = !path.isEmpty() && app::IsValidFileName(app::GetFileName(path)) ? path : files.defaultDatabase();
    const QString folder = shared.read(s::DBBackupFolder);
    // Unlike the database path, the backup folder must exist now, or the default takes its place.
    o.backupFolder = !folder.isEmpty() && app::FolderExists(folder) ? folder : files.defaultBackupFolder();
    o.backupFreq = WholeNumberInRange(shared.read(s::DBBackupFreq), 0, 365, 1);
    o.maxMeasures = WholeNumberInRange(shared.read(s::MaxMeasures), 1, 4, 4);
    o.doctorName = shared.read(s::DoctorName);
    o.practiceName = shared.read(s::PracticeName);
    return o;
}

bool SaveOptions(const SettingsFiles& files, const StoredOptions& o, int comPortNumber) {
    namespace s = app::settings;
    bool ok = true;
    Settings prefs(files.preferences);
    // &= does not short-circuit, so a failed write still lets the remaining options be written and
    // only turns the final result false.
    ok &= prefs.write(s::ConfirmExit, app::FlagText(o.confirmExit));
    ok &= prefs.write(s::ShowFilteredWaveform, app::FlagText(o.showFilteredWaveform));
    for (int row = 0; row < LayoutRowCount; ++row)
        ok &= prefs.write(s::DialogSection, s::ColumnKey(row + 1), QString::number(o.columnWidths[row]));
    Settings shared(files.settings);
    ok &= shared.write(s::DBFileName, o.dbFileName);
    ok &= shared.write(s::DBBackupFolder, o.backupFolder);
    ok &= shared.write(s::DBBackupFreq, QString::number(o.backupFreq));
    ok &= shared.write(s::MaxMeasures, QString::number(o.maxMeasures));
    ok &= shared.write(s::DoctorName, o.doctorName);
    ok &= shared.write(s::PracticeName, o.practiceName);
    // The port comes as a separate argument because StoredOptions does not hold it; LoadOptions
    // does not read it back.
    ok &= shared.write(s::Port, comPortNumber > 0 ? QString::number(comPortNumber) : QString());
    return ok;
}

PracticeNames ReadPracticeNames(const QString& settingsPath) {
    Settings shared(settingsPath);
    return {shared.read(app::settings::DoctorName), shared.read(app::settings::PracticeName)};
}

bool WritePracticeNames(const QString& settingsPath, const PracticeNames& names) {
    Settings shared(settingsPath);
    // Kept in a variable so that the practice name is written even when this write fails.
    const bool doctor = shared.write(app::settings::DoctorName, names.doctorName);
    return shared.write(app::settings::PracticeName, names.practiceName) && doctor;
}

bool NamesComplete(const QString& doctorName, const QString& practiceName) {
    // Trimming affects only this test: a name of blanks counts as missing, but the strings
    // themselves are unchanged.
    return !doctorName.trimmed().isEmpty() && !practiceName.trimmed().isEmpty();
}

bool AcceptedInName(QChar c) { return c != '"' && c != '\'' && c != ',' && c != ';'; }

}  // namespace options
