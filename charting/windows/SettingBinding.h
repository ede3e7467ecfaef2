#pragma once

#include <variant>

class QCheckBox;
class QComboBox;
namespace app { struct AppContext; struct SettingKey; }

namespace charting {

class ColourSwatch;
class UpDownControl;

// One control of a property dialog and the "Preferences.ini" key it shows.
// Loading takes the stored value when the control can show it, else the key's
// default; saving writes what the control shows:
//   swatch    a plain colour, as its decimal text
//   up-down   a whole number within the control's range
//   list      an item index of the drop-down list
//   check box a flag, "1" or "0" (any stored number but 0 checks it)
struct SettingBinding {
    const app::SettingKey* key;
    std::variant<ColourSwatch*, UpDownControl*, QComboBox*, QCheckBox*> control;
};

void LoadSetting(const app::AppContext& ctx, const SettingBinding& binding);
void SaveSetting(const app::AppContext& ctx, const SettingBinding& binding);

}  // namespace charting
