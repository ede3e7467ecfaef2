#include "core/DateFormat.h"

#include "core/LocaleFormats.h"

namespace app {

namespace {

struct Formatter {
    const QDateTime& when;
    const LocaleSettings& locale;
    bool twelveHour = false;
    bool afterHour = false;
    QString out;

    static QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

    int hour() const {
        const int h = when.time().hour();
        if (!twelveHour) return h;
        return h % 12 == 0 ? 12 : h % 12;
    }
    QString dayPeriod(bool lower) const {
        const bool am = when.time().hour() < 12;
        QString text = am ? locale.amDesignator : locale.pmDesignator;
        return lower ? text.toLower() : text;
    }

    // Appends the token at `at` and returns its length, or 0 when none starts there.
    qsizetype token(const QString& pattern, qsizetype at) {
        const QString rest = pattern.mid(at).toLower();
        auto starts = [&](const char* t) { return rest.startsWith(QLatin1String(t)); };
        const QDate d = when.date();
        const QTime t = when.time();
        const bool wasAfterHour = afterHour;
        afterHour = false;
        if (starts("ampm")) { out += dayPeriod(false); return 4; }
        if (starts("am/pm")) { out += dayPeriod(pattern.at(at).isLower()); return 5; }
        if (starts("yyyy")) { out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')); return 4; }
        if (starts("yy")) { out += two(d.year() % 100); return 2; }
        if (starts("dddd")) { out += locale.locale.dayName(d.dayOfWeek(), QLocale::LongFormat); return 4; }
        if (starts("ddd")) { out += locale.locale.dayName(d.dayOfWeek(), QLocale::ShortFormat); return 3; }
        if (starts("dd")) { out += two(d.day()); return 2; }
        if (starts("d")) { out += QString::number(d.day()); return 1; }
        if (starts("mmmm")) { out += locale.locale.monthName(d.month(), QLocale::LongFormat); return 4; }
        if (starts("mmm")) { out += locale.locale.monthName(d.month(), QLocale::ShortFormat); return 3; }
        if (starts("mm")) { out += two(wasAfterHour ? t.minute() : d.month()); return 2; }
        if (starts("m")) { out += QString::number(wasAfterHour ? t.minute() : d.month()); return 1; }
        if (starts("nn")) { out += two(t.minute()); return 2; }
        if (starts("n")) { out += QString::number(t.minute()); return 1; }
        if (starts("ss")) { out += two(t.second()); return 2; }
        if (starts("s")) { out += QString::number(t.second()); return 1; }
        if (starts("hh")) { out += two(hour()); afterHour = true; return 2; }
        if (starts("h")) { out += QString::number(hour()); afterHour = true; return 1; }
        afterHour = wasAfterHour;  // separators between hour and minutes keep the hour's effect
        return 0;
    }

    void run(const QString& pattern) {
        const QString lower = pattern.toLower();
        twelveHour = lower.contains(QLatin1String("ampm")) || lower.contains(QLatin1String("am/pm"));
        for (qsizetype i = 0; i < pattern.size();) {
            const QChar c = pattern.at(i);
            if (c == '\'' || c == '"') {
                const qsizetype close = pattern.indexOf(c, i + 1);
                const qsizetype end = close < 0 ? pattern.size() : close;
                out += pattern.mid(i + 1, end - i - 1);
                i = end + 1;
                continue;
            }
            if (c == '\\' && i + 1 < pattern.size()) {
                out += pattern.at(i + 1);
                i += 2;
                continue;
            }
            if (const qsizetype n = token(pattern, i)) {
                i += n;
                continue;
            }
            if (c == '/') out += locale.dateSeparator;
            else if (c == ':') out += locale.timeSeparator;
            else out += c;
            ++i;
        }
    }
};

QString format(const QDateTime& when, const QString& pattern, const LocaleSettings& locale) {
    Formatter f{when, locale, false, false, {}};
    f.run(pattern);
    return f.out;
}

}  // namespace

QString FormatDate(const QDateTime& when, const QString& pattern) {
    const LocaleSettings locale = currentLocaleSettings();
    if (!pattern.isEmpty()) return format(when, pattern, locale);
    QString text = format(when, locale.shortDatePattern.toLower(), locale);
    if (when.time() != QTime(0, 0))
        text += ' ' + format(when, locale.timePattern.toLower().replace("tt", "ampm"), locale);
    return text;
}

QString FormatDateUS(const QDateTime& when) {
    QString text = FormatDate(when, QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    auto firstDotOrDashAt = [&](qsizetype index) {
        return text.indexOf('.') == index || text.indexOf('-') == index;
    };
    if (firstDotOrDashAt(2)) {
        text[2] = '/';
        if (firstDotOrDashAt(5)) text[5] = '/';
    }
    return text;
}

}  // namespace app
