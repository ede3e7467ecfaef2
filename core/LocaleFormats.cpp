#include "core/LocaleFormats.h"

#include <QRegularExpression>

namespace app {

namespace {

// The first character of a pattern that is neither a letter nor quoted text.
// Marks that draw nothing (the right-to-left mark the Arabic locales put before
// each "/") only order the text around them: a separator is what is seen.
QString firstSeparator(const QString& pattern, const QString& fallback) {
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == '\'') quoted = !quoted;
        else if (!quoted && !c.isLetter() && !c.isSpace() && c.category() != QChar::Other_Format)
            return QString(c);
    }
    return fallback;
}

struct KnownLocale {
    QLocale::Language language;
    QLocale::Territory territory;
    int lcid;
};

const KnownLocale Known[] = {
    {QLocale::Arabic, QLocale::SaudiArabia, 1025},  {QLocale::Chinese, QLocale::Taiwan, 1028},
    {QLocale::Czech, QLocale::CzechRepublic, 1029}, {QLocale::Greek, QLocale::Greece, 1032},
    {QLocale::Hebrew, QLocale::Israel, 1037},       {QLocale::Hungarian, QLocale::Hungary, 1038},
    {QLocale::Japanese, QLocale::Japan, 1041},      {QLocale::Korean, QLocale::SouthKorea, 1042},
    {QLocale::Polish, QLocale::Poland, 1045},       {QLocale::Romanian, QLocale::Romania, 1048},
    {QLocale::Russian, QLocale::Russia, 1049},      {QLocale::Croatian, QLocale::Croatia, 1050},
    {QLocale::Slovak, QLocale::Slovakia, 1051},     {QLocale::Thai, QLocale::Thailand, 1054},
    {QLocale::Turkish, QLocale::Turkey, 1055},      {QLocale::Slovenian, QLocale::Slovenia, 1060},
    {QLocale::Vietnamese, QLocale::Vietnam, 1066},  {QLocale::Chinese, QLocale::China, 2052},
    {QLocale::German, QLocale::Germany, 1031},      {QLocale::French, QLocale::France, 1036},
    {QLocale::Italian, QLocale::Italy, 1040},       {QLocale::Spanish, QLocale::Spain, 3082},
    {QLocale::English, QLocale::UnitedKingdom, 2057}, {QLocale::English, QLocale::UnitedStates, 1033},
};

QString monetarySeparator(const QLocale& locale) {
    const QString text = locale.toCurrencyString(1.25, QStringLiteral("X"), 2);
    const qsizetype at = text.indexOf(locale.toString(25));
    return at > 0 ? QString(text.at(at - 1)) : locale.decimalPoint();
}

// The short date as the program shows it: its year in four digits wherever the
// pattern writes two, since a birth date of 1929 must not read as one of 2029
// and an exported date must keep its century; and without the marks that draw
// nothing (the right-to-left mark the Arabic locales put before each "/"),
// which in the program's left-to-right lists and pages would move the year
// in front of the day ("7/11/1929" shown as "71929/11/").
QString ShortDateAsShown(const QString& pattern) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        qsizetype run = 1;
        if (c == '\'') quoted = !quoted;
        else
            while (i + run < pattern.size() && pattern.at(i + run) == c) ++run;
        if (c.category() == QChar::Other_Format) {
            // dropped
        } else if (!quoted && c.toLower() == 'y' && run < 4) {
            out += QStringLiteral("yyyy");
        } else {
            out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

LocaleSource& installedSource() {
    static LocaleSource source;
    return source;
}

}  // namespace

QString PatternFromQt(const QString& qtPattern) {
    const bool twelveHour = qtPattern.contains(QLatin1Char('a'), Qt::CaseInsensitive);
    QString out;
    for (qsizetype i = 0; i < qtPattern.size();) {
        const QChar c = qtPattern.at(i);
        if (c == '\'') {  // quoted text is copied with its quotes
            const qsizetype close = qtPattern.indexOf('\'', i + 1);
            const qsizetype end = close < 0 ? qtPattern.size() : close + 1;
            out += qtPattern.mid(i, end - i);
            i = end;
            continue;
        }
        qsizetype run = 1;
        while (i + run < qtPattern.size() && qtPattern.at(i + run) == c) ++run;
        if (c == 'h' && !twelveHour) {
            out += QString(run, 'H');  // Qt's "h" without AM/PM counts 24 hours
        } else if (c == 'a' || c == 'A') {
            out += QStringLiteral("tt");
            if (i + run < qtPattern.size() && qtPattern.at(i + run).toLower() == 'p') ++run;
        } else if (c == 'y' && run == 1) {
            out += QStringLiteral("yyyy");  // Qt's "y" is the full year
        } else if (c == 't' || c == 'z') {
            // time zone and milliseconds have no place in these patterns
        } else {
            out += qtPattern.mid(i, run);
        }
        i += run;
    }
    // Drop what the time zone or milliseconds leave behind ("h:mm:ss ", "ss.").
    static const QRegularExpression trailing(QStringLiteral("[\\s.,]+$"));
    return out.remove(trailing).trimmed();
}

int LcidFromLocale(const QLocale& locale) {
    for (const KnownLocale& known : Known)
        if (locale.language() == known.language && locale.territory() == known.territory) return known.lcid;
    return 1033;
}

QList<QLocale> KnownLocales() {
    QList<QLocale> locales;
    for (const KnownLocale& known : Known) locales.append(QLocale(known.language, known.territory));
    return locales;
}

LocaleSettings LocaleSettingsFrom(const QLocale& locale) {
    LocaleSettings s;
    s.lcid = LcidFromLocale(locale);
    s.shortDatePattern = ShortDateAsShown(PatternFromQt(locale.dateFormat(QLocale::ShortFormat)));
    s.timePattern = PatternFromQt(locale.timeFormat(QLocale::LongFormat));
    s.dateSeparator = firstSeparator(s.shortDatePattern, QStringLiteral("/"));
    s.timeSeparator = firstSeparator(s.timePattern, QStringLiteral(":"));
    s.decimalSeparator = locale.decimalPoint();
    s.monetaryDecimalSeparator = monetarySeparator(locale);
    s.listSeparator = s.decimalSeparator == "," ? QStringLiteral(";") : QStringLiteral(",");
    s.amDesignator = locale.amText();
    s.pmDesignator = locale.pmText();
    s.locale = locale;
    return s;
}

void setLocaleSource(LocaleSource source) {
    installedSource() = std::move(source);
}

void resetLocaleSource() {
    installedSource() = nullptr;
}

LocaleSettings currentLocaleSettings() {
    const LocaleSource& source = installedSource();
    return source ? source() : LocaleSettingsFrom(QLocale::system());
}

int GetUserDefaultLCID() {
    return currentLocaleSettings().lcid;
}

QString GetLocaleString(int, int setting) {
    const LocaleSettings s = currentLocaleSettings();
    switch (setting) {
    case LocaleSetting::ListSeparator: return s.listSeparator;
    case LocaleSetting::DecimalSeparator: return s.decimalSeparator;
    case LocaleSetting::MonetaryDecimalSeparator: return s.monetaryDecimalSeparator;
    case LocaleSetting::DateSeparator: return s.dateSeparator;
    case LocaleSetting::TimeSeparator: return s.timeSeparator;
    case LocaleSetting::ShortDatePattern: return s.shortDatePattern;
    case LocaleSetting::TimePattern: return s.timePattern;
    default: return {};
    }
}

QString GetShortDatePattern() {
    return GetLocaleString(GetUserDefaultLCID(), LocaleSetting::ShortDatePattern);
}

QString GetShortDatePatternYY() {
    return GetShortDatePattern().toLower().replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
}

QString GetShortTimePattern() {
    return GetLocaleString(GetUserDefaultLCID(), LocaleSetting::TimePattern)
        .toLower()
        .remove(QStringLiteral(":ss"))
        .replace(QStringLiteral("tt"), QStringLiteral("ampm"));
}

void GetShortDatePatternAndSeparator(QString& pattern, QString& separator) {
    const LocaleSettings s = currentLocaleSettings();
    pattern = s.shortDatePattern;
    separator = s.dateSeparator;
}

QString GetDecimalSeparator() {
    const LocaleSettings s = currentLocaleSettings();
    if (s.decimalSeparator == "." || s.monetaryDecimalSeparator == ".") return QStringLiteral(".");
    return s.decimalSeparator;
}

QString GetListSeparator() {
    return currentLocaleSettings().listSeparator;
}

}  // namespace app
