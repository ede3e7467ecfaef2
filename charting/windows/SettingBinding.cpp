#include "charting/windows/SettingBinding.h"

#include "core/SettingsCatalog.h"
#include "charting/windows/ColourSwatch.h"
#include "charting/windows/GraphSettings.h"
#include "charting/windows/UpDownControl.h"

#include <QCheckBox>
#include <QComboBox>

namespace charting {

namespace {

template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

void LoadSetting(const SettingBinding& b) {
    const app::SettingKey& key = *b.key;
    std::visit(Overloaded{
                   [&](ColourSwatch* c) { c->setColour(ReadColourSetting(key)); },
                   [&](UpDownControl* c) {
                       c->setValue(ReadWholeSetting(key, c->minimum(), c->maximum()));
                   },
                   [&](QComboBox* c) { c->setCurrentIndex(ReadWholeSetting(key, 0, c->count() - 1)); },
                   [&](QCheckBox* c) { c->setChecked(app::ReadFlagSetting(key)); },
               },
               b.control);
}

void SaveSetting(const SettingBinding& b) {
    const app::SettingKey& key = *b.key;
    std::visit(Overloaded{
                   [&](ColourSwatch* c) { WriteNumberSetting(key, c->colour()); },
                   [&](UpDownControl* c) { WriteNumberSetting(key, c->value()); },
                   [&](QComboBox* c) { WriteNumberSetting(key, c->currentIndex()); },
                   [&](QCheckBox* c) { app::WriteSetting(key, app::FlagText(c->isChecked())); },
               },
               b.control);
}

}  // namespace charting
