/*
 * Moves one setting between its key and the control that shows it. Both functions visit the
 * control variant and pick the handler for the type it holds; loading checks the stored value
 * against what that control can show, and saving writes the control's present state.
 */
#include "charting/windows/SettingBinding.h"

#include "core/SettingsCatalog.h"
#include "charting/windows/ColourSwatch.h"
#include "charting/GraphSettings.h"
#include "charting/windows/UpDownControl.h"

#include <QCheckBox>
#include <QComboBox>

namespace charting {

namespace {

// Merges several lambdas into one callable, so std::visit picks the handler by pointer type. A
// control type added to the variant without a handler here fails to compile.
template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

void LoadSetting(const app::AppContext& ctx, const SettingBinding& b) {
    const app::SettingKey& key = *b.key;
    std::visit(Overloaded{
                   [&](ColourSwatch* c) { c->setColour(ReadColourSetting(ctx, key)); },
                   [&](UpDownControl* c) {
                       // The limits come from the control itself, so its range must be set before
                       // loading; likewise a drop-down list must already have its items.
                       c->setValue(ReadWholeSetting(ctx, key, c->minimum(), c->maximum()));
                   },
                   [&](QComboBox* c) { c->setCurrentIndex(ReadWholeSetting(ctx, key, 0, c->count() - 1)); },
                   [&](QCheckBox* c) { c->setChecked(app::ReadFlagSetting(ctx, key)); },
               },
               b.control);
}

void SaveSetting(const app::AppContext& ctx, const SettingBinding& b) {
    const app::SettingKey& key = *b.key;
    // Numbers are written in decimal: a red swatch, 0x0000FF, is stored as 255.
    std::visit(Overloaded{
                   [&](ColourSwatch* c) { WriteNumberSetting(ctx, key, c->colour()); },
                   [&](UpDownControl* c) { WriteNumberSetting(ctx, key, c->value()); },
                   [&](QComboBox* c) { WriteNumberSetting(ctx, key, c->currentIndex()); },
                   [&](QCheckBox* c) { app::WriteSetting(ctx, key, app::FlagText(c->isChecked())); },
               },
               b.control);
}

}  // namespace charting
