#pragma once

#include <QList>
#include <QLocale>
#include <QString>

#include <functional>

namespace app {

// The user's regional settings as the program uses them. Patterns use the
// tokens of the platform the program was designed on: "d", "M", "yyyy" for the
// date, "h" (12-hour) or "H" (24-hour), "mm", "ss" and "tt" (morning or
// afternoon) for the time.
struct LocaleSettings {
    int lcid = 1033;                    // the platform's language identifier
    QString shortDatePattern = "M/d/yyyy";
    QString timePattern = "h:mm:ss tt";
    QString dateSeparator = "/";
    QString timeSeparator = ":";
    QString decimalSeparator = ".";
    QString monetaryDecimalSeparator = ".";
    QString listSeparator = ",";
    QString amDesignator = "AM";
    QString pmDesignator = "PM";
    QLocale locale = QLocale::c();      // month and day names
};

// The settings of a Qt locale: patterns translated to the tokens above, the
// short date writing its year in four digits where Qt's shortens it ("M/d/yy"
// gives "M/d/yyyy") and without marks that draw nothing, the list separator
// ";" where the decimal separator is ",", else ",".
LocaleSettings LocaleSettingsFrom(const QLocale& locale);
// A Qt date or time pattern in the tokens above ("h:mm:ss AP t" -> "h:mm:ss tt").
QString PatternFromQt(const QString& qtPattern);
// The language identifier of a locale for the languages the program tells
// apart; 1033 (English, United States) for the rest.
int LcidFromLocale(const QLocale& locale);
// The locales the program tells apart by their language identifier, English
// (United States) among them.
QList<QLocale> KnownLocales();

// Where the settings come from: the system's locale unless a test or the
// program installs another source. Read afresh at every call, never cached.
using LocaleSource = std::function<LocaleSettings()>;
void setLocaleSource(LocaleSource source);
void resetLocaleSource();
LocaleSettings currentLocaleSettings();

// The setting numbers of GetLocaleString.
namespace LocaleSetting {
inline constexpr int ListSeparator = 12;
inline constexpr int DecimalSeparator = 14;
inline constexpr int MonetaryDecimalSeparator = 22;
inline constexpr int DateSeparator = 29;
inline constexpr int TimeSeparator = 30;
inline constexpr int ShortDatePattern = 31;
inline constexpr int TimePattern = 4099;
}  // namespace LocaleSetting

int GetUserDefaultLCID();
// One setting of the user's locale by its number; empty for an unknown number.
// Only the user's own locale is known, whatever `lcid` says.
QString GetLocaleString(int lcid, int setting);

QString GetShortDatePattern();     // as the locale has it, the year in four digits
QString GetShortDatePatternYY();   // lower case, "yyyy" -> "yy"
QString GetShortTimePattern();     // lower case, ":ss" removed, "tt" -> "ampm"
void GetShortDatePatternAndSeparator(QString& pattern, QString& separator);
// "." when the decimal or the monetary decimal separator is "."; otherwise the
// decimal separator.
QString GetDecimalSeparator();
QString GetListSeparator();

}  // namespace app
