/*
 * Plots are kept in the settings file in two steps: an index section lists names under numbered
 * keys, and each name leads to a section with that plot's details. A reset gathers the names,
 * deletes their sections and the index, then writes the defaults through WritePlotOption. Writing,
 * deleting and reading all check names against the reserved sections.
 */
#include "core/PlotOptions.h"

#include "core/AppContext.h"
#include "core/IniFile.h"
#include "core/NumberText.h"
#include "core/SettingsCatalog.h"

#include <QStringList>

namespace app {

namespace {

// Three digits is a minimum width: 7 gives "007", 1000 gives "1000".
QString indexKey(int index) {
    return QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0'));
}

IniFile sharedSettings(const AppContext& ctx, const QString& section) {
    IniFile ini;
    ini.setPath(SettingsFilePath(ctx));
    ini.setSection(section);
    return ini;
}

void writeValue(IniFile& ini, const QString& key, const QString& value) {
    ini.setKey(key);
    ini.setValue(value);
}

}  // namespace

bool WritePlotOption(const AppContext& ctx, int index, const QString& name, const QString& y, const QString& x,
                     bool readOnly) {
    if (name.trimmed().isEmpty() || IsReservedSection(name)) return false;
    IniFile ini = sharedSettings(ctx, settings::PlotOptionsSection);
    writeValue(ini, indexKey(index), name);
    ini.setSection(name);
    writeValue(ini, "ReadOnly", FlagText(readOnly));
    writeValue(ini, "X", x);
    writeValue(ini, "Y", y);
    return ini.Success();
}

void ResetPlotOptions(const AppContext& ctx) {
    IniFile ini = sharedSettings(ctx, settings::PlotOptionsSection);
    QStringList keys;
    std::int32_t count = 0;
    ini.EnumerateKey(keys, count);
    QStringList plotSections;
    // All names are read while the index section is still selected; the deletions that follow
    // switch the section.
    for (const QString& key : keys) {
        ini.setKey(key);
        const QString name = ini.Value();
        if (ini.Success()) plotSections.append(name);
    }
    for (const QString& name : plotSections) {
        if (IsReservedSection(name)) continue;  // a plot must never cost the program its settings
        ini.setSection(name);
        ini.DeleteSection();
    }
    ini.setSection(settings::PlotOptionsSection);
    ini.DeleteSection();

    const struct { const char* name; const char* quantity; } defaults[] = {
        {"IOPg", "IOPG"}, {"IOPcc", "IOPCC"}, {"CH", "CH"}, {"CRF", "CRF"}, {"CCT", "CCT"}};
    // CCT stands last in the table, so a shorter loop is enough to leave it out.
    const int plots = ctx.bNoPachymeter ? 4 : 5;
    // WritePlotOption takes y before x, so the quantity becomes Y and "TIME" becomes X.
    for (int i = 0; i < plots; ++i)
        WritePlotOption(ctx, i, defaults[i].name, defaults[i].quantity, "TIME", true);
}

QList<PlotOption> ReadPlotOptions(const AppContext& ctx) {
    IniFile ini = sharedSettings(ctx, settings::PlotOptionsSection);
    QStringList keys;
    std::int32_t count = 0;
    ini.EnumerateKey(keys, count);
    QList<PlotOption> plots;
    for (const QString& key : keys) {
        // The previous round left a plot's own section selected, so without this the next key
        // would be looked up there.
        ini.setSection(settings::PlotOptionsSection);
        ini.setKey(key);
        PlotOption plot;
        plot.name = ini.Value();
        if (plot.name.isEmpty() || IsReservedSection(plot.name)) continue;
        ini.setSection(plot.name);
        ini.setKey("X");
        plot.x = ini.Value();
        ini.setKey("Y");
        plot.y = ini.Value();
        ini.setKey("ReadOnly");
        // Any number other than zero means read-only, so "1" gives true and "0" false.
        plot.readOnly = ParseLeadingNumber(ini.Value()) != 0.0;
        plots.append(plot);
    }
    return plots;
}

}  // namespace app
