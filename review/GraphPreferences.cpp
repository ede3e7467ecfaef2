/*
 * Reads the review window's graph settings: the default plot and graph looks through the
 * application context, and the plot names and their axes from an ini file given by path. A name
 * returned by LoadPlotList serves as the section name in ReadPlotAxes.
 */
#include "review/GraphPreferences.h"

#include "core/IniFile.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "core/SettingsCatalog.h"

#include <map>

namespace review {

GraphPreferences LoadGraphPreferences(const app::AppContext& ctx) {
    GraphPreferences p;
    p.GraphDefault = static_cast<int>(app::RoundHalfEven(app::ReadNumberSetting(ctx, app::settings::GraphDefault)));
    p.trend = charting::ReadTrendGraphLook(ctx);
    p.waveform = charting::ReadSignalGraphLook(ctx);
    return p;
}

QStringList LoadPlotList(const QString& settingsPath, int& graphDefault) {
    app::IniFile ini;
    ini.setPath(settingsPath);
    ini.setSection(QStringLiteral("PlotOptions"));
    QStringList keys;
    std::int32_t count = 0;
    ini.EnumerateKey(keys, count);
    // Keys written as a run from "000" give the list in key order; others
    // follow in file order after them.
    std::map<std::int64_t, QString> byPosition;
    for (const QString& key : keys) {
        ini.setKey(key);
        const QString name = ini.Value();
        if (name.isEmpty()) continue;
        // The position comes from the key's number, so "002" sorts after "001" wherever it stands
        // in the file. A key whose position is taken moves up to the next free one, so no name is
        // overwritten.
        std::int64_t position = app::RoundHalfEven(app::ParseLeadingNumber(key));
        while (byPosition.count(position)) ++position;
        byPosition[position] = name;
    }
    QStringList names;
    for (const auto& [position, name] : byPosition) names << name;
    // A count of zero leaves graphDefault as it came in.
    if (count > 0 && (graphDefault < 0 || graphDefault >= count)) graphDefault = 0;
    return names;
}

PlotAxes ReadPlotAxes(const QString& settingsPath, const QString& plotName) {
    app::IniFile ini;
    ini.setPath(settingsPath);
    ini.setSection(plotName);
    PlotAxes axes;
    ini.setKey(QStringLiteral("X"));
    axes.x = ini.Value();
    ini.setKey(QStringLiteral("Y"));
    axes.y = ini.Value();
    return axes;
}

}  // namespace review
