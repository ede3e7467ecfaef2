#pragma once

#include "core/LocaleFormats.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace testing_support {

// A birth date of 7 November 1929: day and month tell their order apart, and
// the last two digits of its year are those of 2029 as well.
inline const QDate CenturyBirthDate(1929, 11, 7);

// That date as a reader of each locale expects it in a short date, its year in
// full; empty for a locale this table does not know.
inline QString CenturyBirthDateText(const QLocale& locale) {
    const struct {
        const char* locale;
        const char* text;
    } texts[] = {
        {"ar_SA", "7/11/1929"}, {"zh_TW", "1929/11/7"},     {"cs_CZ", "07.11.1929"},
        {"el_GR", "7/11/1929"},            {"he_IL", "7.11.1929"},     {"hu_HU", "1929. 11. 07"},
        {"ja_JP", "1929/11/07"},           {"ko_KR", "1929. 11. 7"},  {"pl_PL", "7.11.1929"},
        {"ro_RO", "07.11.1929"},           {"ru_RU", "07.11.1929"},    {"hr_HR", "07. 11. 1929"},
        {"sk_SK", "7. 11. 1929"},          {"th_TH", "7/11/1929"},     {"tr_TR", "7.11.1929"},
        {"sl_SI", "7. 11. 1929"},          {"vi_VN", "07/11/1929"},    {"zh_CN", "1929/11/7"},
        {"de_DE", "07.11.1929"},           {"fr_FR", "07/11/1929"},    {"it_IT", "07/11/1929"},
        {"es_ES", "7/11/1929"},            {"en_GB", "07/11/1929"},    {"en_US", "11/7/1929"},
    };
    for (const auto& t : texts)
        if (locale.name() == QLatin1String(t.locale)) return QString::fromUtf8(t.text);
    return {};
}

// The program reads the regional settings of a locale while this lives.
class LocaleInUse {
public:
    explicit LocaleInUse(const QLocale& locale) {
        app::setLocaleSource([locale] { return app::LocaleSettingsFrom(locale); });
    }
    ~LocaleInUse() { app::resetLocaleSource(); }
    LocaleInUse(const LocaleInUse&) = delete;
    LocaleInUse& operator=(const LocaleInUse&) = delete;
};

}  // namespace testing_support
