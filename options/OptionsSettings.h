#pragma once

#include <QString>
#include <array>

namespace app { struct AppContext; }

namespace options {

// The columns of the patient list, in the order of the options' layout rows.
inline constexpr int LayoutRowCount = 8;
QString LayoutRowText(int row);     // 0-based: "Name", "ID", ...
int DefaultColumnWidth(int row);    // twips

// The options as the dialog shows them, read from the two settings files and
// checked: a value that cannot be used gives its default.
struct StoredOptions {
    bool confirmExit = false;
    bool showFilteredWaveform = false;
    std::array<int, LayoutRowCount> columnWidths{};  // 0: the column is hidden
    QString dbFileName;
    QString backupFolder;
    int backupFreq = 1;    // days, 0 to 365
    int maxMeasures = 4;   // 1 to 4
    QString doctorName;
    QString practiceName;
};

// Where the two files lie: "Settings.ini" in the shared data folder,
// "Preferences.ini" in the user's.
struct SettingsFiles {
    QString sharedFolder;
    QString settings;
    QString preferences;
    QString defaultDatabase() const;       // "vtn.mdb" in the shared folder
    QString defaultBackupFolder() const;   // "Backup" in the shared folder
};
SettingsFiles SettingsFilesOf(const app::AppContext& context);

StoredOptions LoadOptions(const SettingsFiles& files);
// Writes every option in one go; the port is written "" when it is 0 or less.
// False when a file could not be written.
bool SaveOptions(const SettingsFiles& files, const StoredOptions& values, int comPortNumber);

// The number at the start of a text, rounded halves to even, when it lies in
// min..max; otherwise the fallback (a number too large for a whole number too).
int WholeNumberInRange(const QString& text, int min, int max, int fallback);

// The two names of "Settings.ini" [Practice Info], read and written as typed.
struct PracticeNames {
    QString doctorName;
    QString practiceName;
};
PracticeNames ReadPracticeNames(const QString& settingsPath);
bool WritePracticeNames(const QString& settingsPath, const PracticeNames& names);

// Both names hold something besides blanks.
bool NamesComplete(const QString& doctorName, const QString& practiceName);
// Keys the name boxes drop: the double quote, apostrophe, comma and semicolon.
bool AcceptedInName(QChar c);

}  // namespace options
