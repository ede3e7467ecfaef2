/*
 * Turns dates into text from a pattern that is read once into steps and then replayed for each
 * date. The DateFormatter constructor walks the pattern, sending quoted, escaped and plain
 * characters to literal() and letting token() recognise fields; operator() appends each step's
 * text using the locale settings kept at construction. FormatDate() builds a formatter for a
 * single use with the current locale, and FormatDateUS() adjusts the separators of its result.
 */
#include "core/DateFormat.h"

#include "core/LocaleFormats.h"

#include <cstring>

namespace app {

namespace {

QString two(int n) {
    if (n >= 0 && n < 100) {
        const QChar digits[2] = {QLatin1Char(char('0' + n / 10)), QLatin1Char(char('0' + n % 10))};
        return QString(digits, 2);
    }
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Midnight and noon both show as 12: 0 gives 12, 12 gives 12, 13 gives 1.
int twelveHourClock(int h) { return h % 12 == 0 ? 12 : h % 12; }

}  // namespace

// Reads the pattern once into literal texts and fields; the minutes-or-month
// reading of "m" after an hour token depends only on the pattern, so it is
// settled here too.
DateFormatter::DateFormatter(const QString& pattern, const LocaleSettings& locale) : locale_(locale) {
    const QString lower = pattern.toLower();
    // Settled from the whole pattern before any step is read, since in "h:nn ampm" the hour comes
    // before the token that changes it.
    twelveHour_ = lower.contains(QLatin1String("ampm")) || lower.contains(QLatin1String("am/pm"));
    bool afterHour = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == '\'' || c == '"') {
            // A quote without a partner runs to the end of the pattern; i then goes past the size,
            // which ends the loop.
            const qsizetype close = pattern.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            literal(pattern.mid(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        // A backslash prints the next character as it is, even a token letter; one at the very end
        // prints itself.
        if (c == '\\' && i + 1 < pattern.size()) {
            literal(QString(pattern.at(i + 1)));
            i += 2;
            continue;
        }
        // Tokens are matched in lower case, but the case of the first letter goes along, because
        // "am/pm" prints the period in lower case and "AM/PM" leaves it as the locale has it.
        if (const qsizetype n = token(pattern.mid(i).toLower(), pattern.at(i).isLower(), afterHour)) {
            i += n;
            continue;
        }
        if (c == '/') literal(locale.dateSeparator);
        else if (c == ':') literal(locale.timeSeparator);
        else literal(QString(c));
        ++i;
    }
}

// Neighbouring texts are merged into one step, so there are fewer steps to replay.
void DateFormatter::literal(const QString& text) {
    if (!steps_.empty() && steps_.back().field == Field::Text) steps_.back().text += text;
    else steps_.push_back({Field::Text, text});
}

// The field of the token at the start of rest (in lower case), and its
// length; 0 when none starts there.
qsizetype DateFormatter::token(const QString& rest, bool firstIsLower, bool& afterHour) {
    auto starts = [&](const char* t) { return rest.startsWith(QLatin1String(t)); };
    const bool wasAfterHour = afterHour;
    afterHour = false;
    // Longer tokens must stand before their own beginnings, as the first match wins: with "d"
    // ahead of "dddd" a day name would print as four day numbers.
    const struct {
        const char* token;
        Field field;
    } tokens[] = {
        {"ampm", Field::DayPeriod}, {"am/pm", firstIsLower ? Field::DayPeriodLower : Field::DayPeriod},
        {"yyyy", Field::Year4},     {"yy", Field::Year2},
        {"dddd", Field::DayName},   {"ddd", Field::DayShortName},
        {"dd", Field::Day2},        {"d", Field::Day1},
        {"mmmm", Field::MonthName}, {"mmm", Field::MonthShortName},
        {"mm", wasAfterHour ? Field::Minute2 : Field::Month2}, {"m", wasAfterHour ? Field::Minute1 : Field::Month1},
        {"nn", Field::Minute2},     {"n", Field::Minute1},
        {"ss", Field::Second2},     {"s", Field::Second1},
        {"hh", Field::Hour2},       {"h", Field::Hour1},
    };
    for (const auto& t : tokens)
        if (starts(t.token)) {
            steps_.push_back({t.field, QString()});
            // In "hh:mm", "hh" sets the flag, ":" matches nothing and restores it, and "mm"
            // becomes minutes; in "hh:ss mm" the "ss" clears it and "mm" is the month.
            afterHour = t.field == Field::Hour2 || t.field == Field::Hour1;
            return static_cast<qsizetype>(std::strlen(t.token));
        }
    afterHour = wasAfterHour;  // separators between hour and minutes keep the hour's effect
    return 0;
}

QString DateFormatter::operator()(QDate d, QTime t) const {
    const int hour = twelveHour_ ? twelveHourClock(t.hour()) : t.hour();
    const QString& period = t.hour() < 12 ? locale_.amDesignator : locale_.pmDesignator;
    QString out;
    for (const Step& step : steps_) {
        switch (step.field) {
        case Field::Text: out += step.text; break;
        case Field::DayPeriod: out += period; break;
        case Field::DayPeriodLower: out += period.toLower(); break;
        case Field::Year4: out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')); break;
        case Field::Year2: out += two(d.year() % 100); break;
        case Field::DayName: out += locale_.locale.dayName(d.dayOfWeek(), QLocale::LongFormat); break;
        case Field::DayShortName: out += locale_.locale.dayName(d.dayOfWeek(), QLocale::ShortFormat); break;
        case Field::Day2: out += two(d.day()); break;
        case Field::Day1: out += QString::number(d.day()); break;
        case Field::MonthName: out += locale_.locale.monthName(d.month(), QLocale::LongFormat); break;
        case Field::MonthShortName: out += locale_.locale.monthName(d.month(), QLocale::ShortFormat); break;
        case Field::Month2: out += two(d.month()); break;
        case Field::Month1: out += QString::number(d.month()); break;
        case Field::Minute2: out += two(t.minute()); break;
        case Field::Minute1: out += QString::number(t.minute()); break;
        case Field::Second2: out += two(t.second()); break;
        case Field::Second1: out += QString::number(t.second()); break;
        case Field::Hour2: out += two(hour); break;
        case Field::Hour1: out += QString::number(hour); break;
        }
    }
    return out;
}

namespace {

QString format(const QDateTime& when, const QString& pattern, const LocaleSettings& locale) {
    return DateFormatter(pattern, locale)(when);
}

}  // namespace

QString FormatDate(const QDateTime& when, const QString& pattern) {
    const LocaleSettings locale = currentLocaleSettings();
    if (!pattern.isEmpty()) return format(when, pattern, locale);
    QString text = format(when, locale.shortDatePattern.toLower(), locale);
    // The formatter knows no "tt": left alone it would print as two letters and the hours would
    // stay on the 24-hour clock.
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
        // Index 5 is tested after the first replacement, because indexOf finds the first mark:
        // "03.15.2024" becomes "03/15.2024", and only then is the first "." at 5.
        if (firstDotOrDashAt(5)) text[5] = '/';
    }
    return text;
}

}  // namespace app
