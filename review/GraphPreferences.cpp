#include "review/GraphPreferences.h"

#include "charting/Series.h"
#include "core/Colours.h"
#include "core/IniFile.h"
#include "core/NumberText.h"
#include "core/Numbers.h"

#include <map>

namespace review {

namespace {

class PreferenceReader {
public:
    explicit PreferenceReader(const QString& path) { ini_.setPath(path); }

    std::int64_t number(const char* section, const char* key, const char* defaultText) {
        ini_.setSection(QString::fromLatin1(section));
        ini_.setKey(QString::fromLatin1(key));
        ini_.setDefault(QString::fromLatin1(defaultText));
        return app::RoundHalfEven(app::ParseLeadingNumber(ini_.Value()));
    }
    int bounded(const char* key, const char* defaultText, int lo, int hi, int fallback) {
        const std::int64_t v = number("Graphics Properties", key, defaultText);
        return v >= lo && v <= hi ? static_cast<int>(v) : fallback;
    }
    std::int32_t colour(const char* key, const char* defaultText, std::int32_t fallback) {
        const std::int64_t v = number("Graphics Properties", key, defaultText);
        return app::IsRGBColor(v) ? static_cast<std::int32_t>(v) : fallback;
    }

private:
    app::IniFile ini_;
};

}  // namespace

GraphPreferences LoadGraphPreferences(const QString& path) {
    PreferenceReader r(path);
    GraphPreferences p;
    p.GraphDefault = static_cast<int>(r.number("Main", "GraphDefault", "0"));
    p.GraphBackColor = r.colour("GraphBackColor", "16777215", 0xFFFFFF);
    p.GraphLineColor = r.colour("GraphLineColor", "", 0);
    p.GraphScaleBgColor = r.colour("GraphScaleBgColor", "15724527", 0xEFEFEF);
    p.AxisLineWidth = r.bounded("GraphLineWidth", "1", 1, 5, 1);
    p.LeftIconShape = r.bounded("LeftIconShape", "0", 0, 2, 0);
    p.LeftIconColor = r.colour("LeftIconColor", "255", 255);
    p.RightIconShape = r.bounded("RightIconShape", "0", 0, 2, 0);
    p.RightIconColor = r.colour("RightIconColor", "16711680", 0xFF0000);
    p.CurveABackColor = r.colour("CurveABackColor", "65280", 65280);
    p.CurveBBackColor = r.colour("CurveBBackColor", "255", 255);
    p.CurveCBackColor = r.colour("CurveCBackColor", "16711680", 0xFF0000);
    p.MarkerLineWidth = r.bounded("GraphLineWidth", "2", 1, 4, 2);
    p.ShowFilteredWaveform = r.number("Main", "ShowFilteredWaveform", "0") != 0;
    return p;
}

int MarkerOfIconShape(int iconShape) {
    switch (iconShape) {
    case 1: return charting::msCircle;
    case 2: return charting::msDot;
    default: return charting::msTriangle;
    }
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
        std::int64_t position = app::RoundHalfEven(app::ParseLeadingNumber(key));
        while (byPosition.count(position)) ++position;
        byPosition[position] = name;
    }
    QStringList names;
    for (const auto& [position, name] : byPosition) names << name;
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
