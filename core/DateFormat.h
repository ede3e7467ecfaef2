#pragma once

#include "core/LocaleFormats.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace app {

// Formats a date and time with a pattern of these tokens, read without regard
// to case: "d"/"dd" day, "ddd"/"dddd" day name, "m"/"mm" month (minutes right
// after an hour token), "mmm"/"mmmm" month name, "yy"/"yyyy" year, "h"/"hh"
// hour, "n"/"nn" minutes, "s"/"ss" seconds, "ampm" (or "am/pm") the locale's
// morning or afternoon text, with which hours run on a 12-hour clock. "/" and
// ":" stand for the locale's date and time separators; text in quotes and
// every other character are printed as they are. An empty pattern gives the
// short date followed by the time when the time is not midnight.
QString FormatDate(const QDateTime& when, const QString& pattern);

// FormatDate's pattern read once, for formatting many dates with the same
// pattern and locale settings (an empty pattern gives an empty text here).
class DateFormatter {
public:
    DateFormatter(const QString& pattern, const LocaleSettings& locale);
    QString operator()(const QDateTime& when) const { return (*this)(when.date(), when.time()); }
    QString operator()(QDate d, QTime t) const;

private:
    enum class Field {
        Text, DayPeriod, DayPeriodLower, Year4, Year2, DayName, DayShortName, Day2, Day1, MonthName,
        MonthShortName, Month2, Month1, Minute2, Minute1, Second2, Second1, Hour2, Hour1
    };
    struct Step {
        Field field;
        QString text;  // for Text
    };
    void literal(const QString& text);
    qsizetype token(const QString& rest, bool firstIsLower, bool& afterHour);

    LocaleSettings locale_;
    bool twelveHour_ = false;
    std::vector<Step> steps_;
};

// The month-first text of a date, "MM/dd/yyyy HH:mm:ss" with the locale's
// separators, where a "." or "-" date separator is turned into "/". For
// messages and display only: stored dates never travel inside SQL text.
QString FormatDateUS(const QDateTime& when);

}  // namespace app
