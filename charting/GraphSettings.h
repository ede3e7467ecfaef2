#pragma once

#include "core/SettingsCatalog.h"

#include <array>
#include <cstdint>

namespace charting {

// Reading the graph settings of "Preferences.ini" the way the property dialogs
// and the graphs they set up both read them: a stored value the graph cannot
// use gives the key's catalogue default, so a dialog always shows what the
// graph will be drawn with. The files are those of the context handed in.

// The widths the dialogs offer and the graphs accept: the axis lines of both
// graphs, and the traces of the signal graph.
inline constexpr int MaxAxisLineWidth = 5;
inline constexpr int MaxCurveWidth = 10;

// The keys of one curve of the signal graph.
struct CurveSettingKeys {
    const app::SettingKey* colour;
    const app::SettingKey* width;
    const app::SettingKey* shape;   // an item of "Square", "Circle", "Point": the plotter's 0, 1, 2
    const app::SettingKey* filled;
};
// Curves A (pressure), B (unfiltered applanation) and C (filtered applanation).
inline constexpr std::array<CurveSettingKeys, 3> SignalCurveKeys{{
    {&app::settings::CurveABackColor, &app::settings::CurveAWidth, &app::settings::CurveANodeShape,
     &app::settings::CurveANodeFilled},
    {&app::settings::CurveBBackColor, &app::settings::CurveBWidth, &app::settings::CurveBNodeShape,
     &app::settings::CurveBNodeFilled},
    {&app::settings::CurveCBackColor, &app::settings::CurveCWidth, &app::settings::CurveCNodeShape,
     &app::settings::CurveCNodeFilled},
}};

// The stored number rounded to a whole number when that lies in lo..hi
// (a marker shape, a width), else the key's default.
int ReadWholeSetting(const app::AppContext& ctx, const app::SettingKey& key, int lo, int hi);
// The same with a fallback of its own, for a missing key too.
int ReadWholeSetting(const app::AppContext& ctx, const app::SettingKey& key, int lo, int hi, int fallback);

// The stored colour (0x00BBGGRR) when it is a plain colour, else the key's
// default; system-colour references and other numbers are not plain colours.
std::int32_t ReadColourSetting(const app::AppContext& ctx, const app::SettingKey& key);

// Writes a number as its decimal text.
void WriteNumberSetting(const app::AppContext& ctx, const app::SettingKey& key, std::int64_t value);

}  // namespace charting
