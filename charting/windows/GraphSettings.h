#pragma once

#include <cstdint>

namespace app { struct SettingKey; }

namespace charting {

// Reading the graph settings of "Preferences.ini" the way the property dialogs
// and the graphs they set up both read them: a stored value the graph cannot
// use gives the key's catalogue default, so a dialog always shows what the
// graph will be drawn with.

// The stored number rounded to a whole number when that lies in lo..hi
// (a marker shape, a width), else the key's default.
int ReadWholeSetting(const app::SettingKey& key, int lo, int hi);

// The stored colour (0x00BBGGRR) when it is a plain colour, else the key's
// default; system-colour references and other numbers are not plain colours.
std::int32_t ReadColourSetting(const app::SettingKey& key);

// Writes a number as its decimal text.
void WriteNumberSetting(const app::SettingKey& key, std::int64_t value);

}  // namespace charting
