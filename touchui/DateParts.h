#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace touchui {

enum class DatePart { Month, Day, Year };

// Which column (0 to 2) of the date pop-up shows each part, in the order the
// locale writes a short date, with the captions of the three columns.
struct DateColumns {
    int monthIndex = 0;
    int dayIndex = 1;
    int yearIndex = 2;
    std::array<QString, 3> captions{QStringLiteral("MM"), QStringLiteral("DD"), QStringLiteral("YYYY")};
    // The part a column shows; the month is tested first, then the day.
    DatePart partAt(int column) const;
};

// The order of a short-date pattern ("M/d/yyyy" with "/", "dd.MM.yyyy" with
// ".", "yyyy-MM-dd" with "-"). A pattern that cannot be read (empty, fewer than
// three parts at the separator, none of the three known orders) gives month,
// day, year, so the pop-up always has a layout.
DateColumns DateColumnsFor(const QString& pattern, const QString& separator);

int PartOf(const QDate& date, DatePart part);

// The date with one part set to `value`; nothing when that makes no calendar
// date (31 April, 29 February of a common year, month 13, day 0) or a date
// outside min..max.
std::optional<QDate> WithPart(const QDate& date, DatePart part, int value, const QDate& min,
                              const QDate& max);

// Whether a step of one part up (+1) or down (-1) is to be tried at all: never
// past 31 or 1 for the day, 12 or 1 for the month, and never to a date beyond
// min..max. A step to no calendar date (31 April) is tried, and WithPart then
// refuses it.
bool StepAllowed(const QDate& date, DatePart part, int direction, const QDate& min, const QDate& max);

// The range of the birth-date field.
inline const QDate EarliestDate{1601, 1, 1};
inline const QDate LatestDate{9999, 12, 31};

}  // namespace touchui
