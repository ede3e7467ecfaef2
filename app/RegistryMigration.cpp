/*
 * Copies settings from the old registry keys into the program's settings files, once. A mark in
 * the settings is checked and set first; then the machine-wide key is read, then the current
 * user's. Two tables pair each old value with its new setting, while the database path and the
 * plot options have routines of their own. Settings that already hold a value are not overwritten
 * by the table rows or the database path.
 */
#include "app/RegistryMigration.h"

#include "core/AppContext.h"
#include "core/IniFile.h"
#include "core/NumberText.h"
#include "core/Paths.h"
#include "core/PlotOptions.h"
#include "core/Registry.h"
#include "core/SettingsCatalog.h"

namespace app {

namespace {

const QString OldKey = QStringLiteral("Software\\Dravex\\VTN");

// Selects the registry read in convert(), and with it the text form that is written to the
// settings.
enum class OldType { Text, Int16, Int32, Flag };

struct Row {
    const char* oldName;
    OldType type;
    SettingKey target;
};

using namespace settings;

// Read under the local machine root. Some names change on the way: COMPort becomes Port, UserName
// becomes DoctorName and CompanyName becomes PracticeName.
const Row machineRows[] = {
    {"DBBackupFolder", OldType::Text, DBBackupFolder},
    {"DBBackupFreq", OldType::Int16, DBBackupFreq},
    {"COMPort", OldType::Int16, Port},
    {"ProbeReadingTimeOut", OldType::Int16, ProbeReadingTimeOut},
    {"NoPachy", OldType::Flag, NoPachy},
    {"UserName", OldType::Text, DoctorName},
    {"CompanyName", OldType::Text, PracticeName},
    {"LeftIconShape", OldType::Int16, LeftIconShape},
    {"LeftIconFilled", OldType::Flag, LeftIconFilled},
    {"LeftIconColor", OldType::Int32, LeftIconColor},
    {"GraphBackColor", OldType::Int32, GraphBackColor},
    {"GraphLineColor", OldType::Int32, GraphLineColor},
    {"GraphScaleBgColor", OldType::Int32, GraphScaleBgColor},
    {"GraphLineWidth", OldType::Int32, GraphLineWidth},
    {"RightIconShape", OldType::Int16, RightIconShape},
    {"RightIconFilled", OldType::Flag, RightIconFilled},
    {"RightIconColor", OldType::Int32, RightIconColor},
    {"GraphCurveBackColor", OldType::Int32, GraphCurveBackColor},
    {"GraphCurveLineColor", OldType::Int32, GraphCurveLineColor},
    {"GraphCurveScaleBgColor", OldType::Int32, GraphCurveScaleBgColor},
    {"GraphCurveLineWidth", OldType::Int16, GraphCurveLineWidth},
    {"CurveABackColor", OldType::Int32, CurveABackColor},
    {"CurveBBackColor", OldType::Int32, CurveBBackColor},
    {"CurveCBackColor", OldType::Int32, CurveCBackColor},
    {"CurveAWidth", OldType::Int16, CurveAWidth},
    {"CurveBWidth", OldType::Int16, CurveBWidth},
    {"CurveCWidth", OldType::Int16, CurveCWidth},
    {"CurveANodeShape", OldType::Int16, CurveANodeShape},
    {"CurveBNodeShape", OldType::Int16, CurveBNodeShape},
    {"CurveCNodeShape", OldType::Int16, CurveCNodeShape},
    {"CurveANodeFilled", OldType::Flag, CurveANodeFilled},
    {"CurveBNodeFilled", OldType::Flag, CurveBNodeFilled},
    {"CurveCNodeFilled", OldType::Flag, CurveCNodeFilled},
    {"StatsIconShape", OldType::Int16, StatsIconShape},
    {"StatsIconFilled", OldType::Flag, StatsIconFilled},
    {"StatsIconColor", OldType::Int32, StatsIconColor},
};

// Read under the current user root, from the same key path.
const Row userRows[] = {
    {"GraphDefault", OldType::Int16, GraphDefault},
    {"IgnorePachyErrors", OldType::Flag, IgnorePachyErrors},
    {"MaxMeasures", OldType::Int16, MaxMeasures},
};

// The target key already holds a non-empty value.
bool holdsValue(const SettingKey& target) {
    IniFile ini;
    ini.setPath(SettingsFilePath(appContext(), target.file));
    ini.setSection(target.section);
    ini.setKey(target.key);
    ini.setBlankValue(target.blanks);
    // Called for the lookup alone; its result is dropped, and Success() then tells how the lookup
    // went.
    ini.Value();
    return ini.Success();
}

QString convert(const Registry& reg, const QString& name, OldType type) {
    switch (type) {
    case OldType::Text: return reg.ReadString(name);
    case OldType::Int16: return QString::number(reg.ReadInteger(name));
    case OldType::Int32: return QString::number(reg.ReadLong(name));
    case OldType::Flag: return FlagText(reg.ReadBool(name));
    }
    // Reached only by a type outside the enum, since each case above returns.
    return {};
}

void copyRow(const Registry& reg, const Row& row) {
    // A value already in the settings wins over the old one, and an old value that does not exist
    // writes nothing, so the target stays as it was.
    if (holdsValue(row.target) || !reg.ValueExists(row.oldName)) return;
    // Caught here for each row, so that one unreadable value does not stop the rows after it.
    try {
        WriteSetting(appContext(), row.target, convert(reg, row.oldName, row.type));
    } catch (const RegistryError&) {
        // A value of another kind or out of range: left behind.
    }
}

void copyDatabasePath(const Registry& reg) {
    if (holdsValue(DBFileName)) return;
    try {
        // AppFolder counts only when DBFileName does not exist. A DBFileName that exists but fails
        // to read throws past the else branch, and no path is written.
        if (reg.ValueExists("DBFileName")) WriteSetting(appContext(), DBFileName, reg.ReadString("DBFileName"));
        else if (reg.ValueExists("AppFolder"))
            WriteSetting(appContext(), DBFileName, JoinPath(reg.ReadString("AppFolder"), "VTN.MDB"));
    } catch (const RegistryError&) {
    }
}

// One old plot from its subkey; false when the subkey lacks a name, X or Y.
bool readOldPlot(Registry& reg, const QString& subkey, PlotOption& plot) {
    // Opening the subkey moves reg away from the key the caller had open.
    if (!reg.OpenKeyReadOnly(OldKey + "\\PlotOptions\\" + subkey) || !reg.ValueExists("")) return false;
    try {
        plot.name = reg.ReadString("");
        if (reg.ValueExists("X")) plot.x = reg.ReadString("X");
        if (reg.ValueExists("Y")) plot.y = reg.ReadString("Y");
        // Only the number 1 makes the plot read-only; without the value the flag keeps the default
        // of PlotOption.
        if (reg.ValueExists("ReadOnly")) plot.readOnly = reg.ReadLong("ReadOnly") == 1;
    } catch (const RegistryError&) {
        // One value of the wrong kind drops the whole plot, even when the name was read before it.
        return false;
    }
    return !plot.name.isEmpty() && !plot.x.isEmpty() && !plot.y.isEmpty();
}

void copyPlotOptions(Registry& reg) {
    if (!reg.OpenKeyReadOnly(OldKey + "\\PlotOptions")) return;
    QStringList subkeys;
    std::int32_t count = 0;
    // All names are collected before the loop, because readOldPlot opens each subkey on this same
    // Registry object.
    reg.GetKeyNames(subkeys, count);
    // The plot keeps its position in the list as its new index, so a rejected one leaves a gap:
    // with the second of three unusable, 0 and 2 are written.
    for (std::int32_t i = 0; i < count; ++i) {
        PlotOption plot;
        if (readOldPlot(reg, subkeys[i], plot))
            WritePlotOption(appContext(), i, plot.name, plot.y, plot.x, plot.readOnly);
    }
}

// Reads and sets the once-only mark; false when the migration ran before.
bool startMigration() {
    // A missing mark reads as "0" and lets the migration run; any other number counts as done.
    if (ParseLeadingNumber(ReadSetting(appContext(), UpgradeDone, "0")) != 0.0) return false;
    // Marked first: a migration that stops half-way is not tried again.
    WriteSetting(appContext(), UpgradeDone, "1");
    return true;
}

void migrate(Registry& reg) {
    reg.setRootKey(RegistryRoot::LocalMachine);
    // OldKey is relative to the root set just before. A root without this key is skipped and the
    // other is still tried.
    if (reg.OpenKeyReadOnly(OldKey)) {
        copyDatabasePath(reg);
        for (const Row& row : machineRows) copyRow(reg, row);
    }
    reg.CloseKey();

    reg.setRootKey(RegistryRoot::CurrentUser);
    if (reg.OpenKeyReadOnly(OldKey)) {
        for (const Row& row : userRows) copyRow(reg, row);
        // Comes after the rows, which need reg to stand on OldKey; this call leaves it on a plot's
        // subkey or on PlotOptions.
        copyPlotOptions(reg);
    }
    reg.CloseKey();
}

}  // namespace

// Works on the store the caller supplies, with the same once-only mark: whichever overload runs
// first makes the other return at once.
void MigrateRegistrySettings(RegistryStore& store) {
    if (!startMigration()) return;
    Registry reg(store);
    migrate(reg);
}

void MigrateRegistrySettings() {
    // The mark is set even when neither old key exists, so old keys that appear later are not
    // picked up.
    if (!startMigration()) return;
    Registry reg(appContext());  // the program's registry
    migrate(reg);
}

}  // namespace app
