#pragma once

#include "core/IniDocument.h"

#include <QString>
#include <QStringList>

namespace app {

struct AppContext;

// The two settings files: "Settings.ini" in the shared data folder (every user
// of the machine) and "Preferences.ini" in the user's own data folder.
enum class SettingsFile { Shared, User };

// One key of a settings file with the text a read gives when the key is missing
// or empty. An empty default means the caller decides (a folder, the screen
// size, the current printer: see the notes below). A value of blanks alone is
// empty, save for the keys that store a text exactly as it was typed.
struct SettingKey {
    SettingsFile file;
    const char* section;
    const char* key;
    const char* defaultValue;
    BlankValue blanks = BlankValue::Empty;
};

namespace settings {

inline constexpr char SettingsFileName[] = "Settings.ini";
inline constexpr char PreferencesFileName[] = "Preferences.ini";
inline constexpr char DefaultDatabaseName[] = "vtn.mdb";
inline constexpr char DefaultBackupFolderName[] = "Backup";

using F = SettingsFile;

// "Settings.ini"
inline constexpr SettingKey UpgradeDone{F::Shared, "Upgrade", "Done", "0"};
inline constexpr SettingKey DBFileName{F::Shared, "Main", "DBFileName", ""};  // DefaultDatabasePath()
inline constexpr SettingKey DBBackupFolder{F::Shared, "Main", "DBBackupFolder", ""};  // DefaultBackupFolder()
inline constexpr SettingKey DBBackupFreq{F::Shared, "Main", "DBBackupFreq", "1"};
inline constexpr SettingKey DBLastBackup{F::Shared, "Main", "DBLastBackup", "0"};  // a day number
inline constexpr SettingKey DBLastBackupFileName{F::Shared, "Main", "DBLastBackupFileName", ""};
inline constexpr SettingKey MaxMeasures{F::Shared, "Main", "MaxMeasures", "4"};
inline constexpr SettingKey Port{F::Shared, "Device", "Port", ""};  // empty: first existing port
inline constexpr SettingKey SerialSettings{F::Shared, "Device", "Settings", "115200,n,8,1"};
// Written by "Don't show this message again" and read by the measuring window:
// both use [Device], so the choice takes effect.
inline constexpr SettingKey IgnorePachyErrors{F::Shared, "Device", "IgnorePachyErrors", "1"};
inline constexpr SettingKey NoPachy{F::Shared, "Device", "NoPachy", ""};
inline constexpr SettingKey ProbeReadingTimeOut{F::Shared, "Device", "ProbeReadingTimeOut", ""};
// Stored as typed: a name of blanks alone counts as given at start-up.
inline constexpr SettingKey DoctorName{F::Shared, "Practice Info", "Doctor Name", "", BlankValue::Kept};
inline constexpr SettingKey PracticeName{F::Shared, "Practice Info", "Practice Name", "", BlankValue::Kept};
inline constexpr char PlotOptionsSection[] = "PlotOptions";  // "000", "001", ... = plot name
inline constexpr char BackupsSection[] = "Backups";          // "0001", "0002" = backup file

// "Preferences.ini"
inline constexpr SettingKey WindowWidth{F::User, "Main", "Width", ""};    // the screen's width
inline constexpr SettingKey WindowHeight{F::User, "Main", "Height", ""};  // the screen's height
inline constexpr SettingKey WindowLeft{F::User, "Main", "Left", "0"};
inline constexpr SettingKey WindowTop{F::User, "Main", "Top", "0"};
inline constexpr SettingKey WindowState{F::User, "Main", "WindowState", "0"};
inline constexpr SettingKey ConfirmExit{F::User, "Main", "ConfirmExit", "0"};
inline constexpr SettingKey ShowFilteredWaveform{F::User, "Main", "ShowFilteredWaveform", "0"};
inline constexpr SettingKey GraphDefault{F::User, "Main", "GraphDefault", "0"};
inline constexpr SettingKey GraphExtras{F::User, "Main", "GraphExtras", "0"};
inline constexpr SettingKey Splitter{F::User, "Main", "Splitter", ""};  // the review window uses 60
inline constexpr SettingKey LastGroup{F::User, "Main", "LastGroup", "0"};
inline constexpr SettingKey ExportFileName{F::User, "Main", "ExportFileName", ""};
inline constexpr SettingKey PatientsFields{F::User, "Main", "PatientsFields", ""};
inline constexpr SettingKey MeasuresFields{F::User, "Main", "MeasuresFields", ""};
inline constexpr SettingKey ExportBestVals{F::User, "Main", "ExportBestVals", "True"};
inline constexpr SettingKey PrinterName{F::User, "Main", "PrinterName", ""};  // the current printer
inline constexpr SettingKey CleanReminderLastTime{F::User, "Clean Reminder", "LastTime", "0"};

// [Dialog] Column01 .. Column08: the patient list's column widths in twips.
inline constexpr char DialogSection[] = "Dialog";
inline const QStringList ColumnWidthDefaults{"2880", "840", "1440", "840",
                                             "1440", "1440", "2325", "2325"};
QString ColumnKey(int column);  // 1 -> "Column01"

// [Graphics Properties]
inline constexpr char GraphicsSection[] = "Graphics Properties";
inline constexpr SettingKey GraphBackColor{F::User, GraphicsSection, "GraphBackColor", "16777215"};
inline constexpr SettingKey GraphLineColor{F::User, GraphicsSection, "GraphLineColor", "0"};
inline constexpr SettingKey GraphScaleBgColor{F::User, GraphicsSection, "GraphScaleBgColor", "15724527"};
// One default for the drawing dialog and the graphs it sets up, so the dialog
// shows the width the graphs are drawn with.
inline constexpr SettingKey GraphLineWidth{F::User, GraphicsSection, "GraphLineWidth", "1"};
inline constexpr SettingKey LeftIconShape{F::User, GraphicsSection, "LeftIconShape", "0"};
inline constexpr SettingKey RightIconShape{F::User, GraphicsSection, "RightIconShape", "0"};
inline constexpr SettingKey StatsIconShape{F::User, GraphicsSection, "StatsIconShape", "0"};
inline constexpr SettingKey LeftIconFilled{F::User, GraphicsSection, "LeftIconFilled", "0"};
inline constexpr SettingKey RightIconFilled{F::User, GraphicsSection, "RightIconFilled", "0"};
inline constexpr SettingKey StatsIconFilled{F::User, GraphicsSection, "StatsIconFilled", "0"};
inline constexpr SettingKey LeftIconColor{F::User, GraphicsSection, "LeftIconColor", "255"};
inline constexpr SettingKey RightIconColor{F::User, GraphicsSection, "RightIconColor", "16711680"};
inline constexpr SettingKey StatsIconColor{F::User, GraphicsSection, "StatsIconColor", "255"};
inline constexpr SettingKey GraphCurveBackColor{F::User, GraphicsSection, "GraphCurveBackColor", "16777215"};
inline constexpr SettingKey GraphCurveLineColor{F::User, GraphicsSection, "GraphCurveLineColor", "0"};
inline constexpr SettingKey GraphCurveScaleBgColor{F::User, GraphicsSection, "GraphCurveScaleBgColor",
                                                   "15724527"};
inline constexpr SettingKey GraphCurveLineWidth{F::User, GraphicsSection, "GraphCurveLineWidth", "1"};
inline constexpr SettingKey CurveABackColor{F::User, GraphicsSection, "CurveABackColor", "65280"};
inline constexpr SettingKey CurveBBackColor{F::User, GraphicsSection, "CurveBBackColor", "255"};
inline constexpr SettingKey CurveCBackColor{F::User, GraphicsSection, "CurveCBackColor", "16711680"};
inline constexpr SettingKey CurveAWidth{F::User, GraphicsSection, "CurveAWidth", "2"};
inline constexpr SettingKey CurveBWidth{F::User, GraphicsSection, "CurveBWidth", "2"};
inline constexpr SettingKey CurveCWidth{F::User, GraphicsSection, "CurveCWidth", "2"};
inline constexpr SettingKey CurveANodeShape{F::User, GraphicsSection, "CurveANodeShape", "2"};
inline constexpr SettingKey CurveBNodeShape{F::User, GraphicsSection, "CurveBNodeShape", "2"};
inline constexpr SettingKey CurveCNodeShape{F::User, GraphicsSection, "CurveCNodeShape", "2"};
inline constexpr SettingKey CurveANodeFilled{F::User, GraphicsSection, "CurveANodeFilled", "0"};
inline constexpr SettingKey CurveBNodeFilled{F::User, GraphicsSection, "CurveBNodeFilled", "0"};
inline constexpr SettingKey CurveCNodeFilled{F::User, GraphicsSection, "CurveCNodeFilled", "0"};

// One section per printer, named by the printer's device name.
struct PrinterKey {
    const char* key;
    const char* defaultValue;
};
inline constexpr PrinterKey PrinterKeys[] = {
    {"Orientation", "2"}, {"Paper Size", "1"},    {"Paper Bin", "7"}, {"Copies", "1"},
    {"Print Quality", "-4"}, {"Color Mode", "2"}, {"Duplex", "1"},
};

// Sections of "Settings.ini" that belong to the program itself; a plot option
// never takes one of these names.
inline const QStringList ReservedSections{"Upgrade", "Main", "Device", "Practice Info",
                                          PlotOptionsSection, BackupsSection};

}  // namespace settings

// Full paths of the two files, from the data folders of a run's context.
QString SettingsFilePath(const AppContext& ctx);
QString PreferencesFilePath(const AppContext& ctx);
QString SettingsFilePath(const AppContext& ctx, SettingsFile file);

// The database and backup folder that start-up and the backups use when the
// settings name none: "vtn.mdb" and the folder "Backup" in the shared data folder.
QString DefaultDatabasePath(const AppContext& ctx);
QString DefaultBackupFolder(const AppContext& ctx);

// One settings access each, with a short-lived IniFile on the files of ctx.
// ReadSetting gives the catalogue's default for a missing or empty key;
// `section` replaces the key's own section (for the per-printer and per-plot
// sections).
QString ReadSetting(const AppContext& ctx, const SettingKey& key);
QString ReadSetting(const AppContext& ctx, const SettingKey& key, const QString& fallback);
bool WriteSetting(const AppContext& ctx, const SettingKey& key, const QString& value);
QString ReadSettingIn(const AppContext& ctx, const QString& section, const SettingKey& key);
// The value read as a number with ParseLeadingNumber; a flag is on when that
// number is not 0.
double ReadNumberSetting(const AppContext& ctx, const SettingKey& key);
bool ReadFlagSetting(const AppContext& ctx, const SettingKey& key);

// Flags are stored "1" and "0".
inline QString FlagText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

bool IsReservedSection(const QString& section);

// Switches the scheduled backup on (every day, none on record) when it is off
// or was never set; called after a database upgrade.
void EnsureBackupEnabled(const AppContext& ctx);

}  // namespace app
