#include "charting/GraphSettings.h"

#include "core/Colours.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "core/SettingsCatalog.h"

#include <QString>

namespace charting {

namespace {

// The whole number nearest to the stored one, or the fallback when the stored
// number is out of [lo, hi] (tested before rounding, so huge values never
// reach the integer conversion).
std::int64_t wholeInRange(double value, std::int64_t lo, std::int64_t hi, std::int64_t fallback) {
    if (!(value >= lo - 0.5 && value <= hi + 0.5)) return fallback;
    const std::int64_t whole = app::RoundHalfEven(value);
    return whole >= lo && whole <= hi ? whole : fallback;
}

std::int64_t defaultOf(const app::SettingKey& key) {
    return app::RoundHalfEven(app::ParseLeadingNumber(QString::fromLatin1(key.defaultValue)));
}

}  // namespace

int ReadWholeSetting(const app::AppContext& ctx, const app::SettingKey& key, int lo, int hi) {
    return static_cast<int>(wholeInRange(app::ReadNumberSetting(ctx, key), lo, hi, defaultOf(key)));
}

int ReadWholeSetting(const app::AppContext& ctx, const app::SettingKey& key, int lo, int hi, int fallback) {
    const double stored = app::ParseLeadingNumber(app::ReadSetting(ctx, key, QString::number(fallback)));
    return static_cast<int>(wholeInRange(stored, lo, hi, fallback));
}

std::int32_t ReadColourSetting(const app::AppContext& ctx, const app::SettingKey& key) {
    constexpr std::int64_t white = app::RGBColour(255, 255, 255);
    return static_cast<std::int32_t>(
        wholeInRange(app::ReadNumberSetting(ctx, key), 0, white, defaultOf(key)));
}

void WriteNumberSetting(const app::AppContext& ctx, const app::SettingKey& key, std::int64_t value) {
    app::WriteSetting(ctx, key, QString::number(value));
}

}  // namespace charting
