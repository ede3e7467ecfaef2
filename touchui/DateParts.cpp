/*
 * Works out the column layout of the date pop-up and which changes of a single part give an
 * acceptable date. DateColumnsFor turns the locale's pattern into a layout, through which partAt
 * finds the part a column stands for. StepAllowed and WithPart both build the changed date with
 * one helper, which may give an invalid date, and judge that differently: the first lets such a
 * step be tried, the second refuses it. No state is kept between calls.
 */
#include "touchui/DateParts.h"

#include <QStringList>

namespace touchui {

DatePart DateColumns::partAt(int column) const {
    if (column == monthIndex) return DatePart::Month;
    if (column == dayIndex) return DatePart::Day;
    // A column outside 0 to 2 also ends here.
    return DatePart::Year;
}

DateColumns DateColumnsFor(const QString& pattern, const QString& separator) {
    const DateColumns monthDayYear;
    if (pattern.isEmpty() || separator.isEmpty()) return monthDayYear;
    // Upper case lets "d" and "dd" match alike. Only the first three parts are looked at, so
    // "yyyy. MM. dd." split at "." gives a fourth, empty part and is still read as year, month,
    // day.
    const QStringList parts = pattern.toUpper().split(separator);
    if (parts.size() < 3) return monthDayYear;
    auto has = [&](int i, QChar c) { return parts[i].contains(c); };
    if (has(0, 'M') && has(1, 'D') && has(2, 'Y')) return monthDayYear;
    if (has(0, 'D') && has(1, 'M') && has(2, 'Y'))
        return DateColumns{1, 0, 2, {QStringLiteral("DD"), QStringLiteral("MM"), QStringLiteral("YYYY")}};
    if (has(0, 'Y') && has(1, 'M') && has(2, 'D'))
        return DateColumns{1, 2, 0, {QStringLiteral("YYYY"), QStringLiteral("MM"), QStringLiteral("DD")}};
    return monthDayYear;
}

int PartOf(const QDate& date, DatePart part) {
    switch (part) {
    case DatePart::Month: return date.month();
    case DatePart::Day: return date.day();
    case DatePart::Year: return date.year();
    }
    return 0;
}

namespace {
QDate assembled(const QDate& date, DatePart part, int value) {
    const int y = part == DatePart::Year ? value : date.year();
    const int m = part == DatePart::Month ? value : date.month();
    const int d = part == DatePart::Day ? value : date.day();
    // Nothing is clamped: 31 January with the month set to 2 gives an invalid date, not the end of
    // February.
    return QDate(y, m, d);
}
}  // namespace

std::optional<QDate> WithPart(const QDate& date, DatePart part, int value, const QDate& min,
                              const QDate& max) {
    // QDate(0, ...) would be a valid date of the proleptic calendar; no field
    // here goes below the year 1601, but refuse it plainly.
    if (part == DatePart::Year && value < 1) return std::nullopt;
    const QDate result = assembled(date, part, value);
    if (!result.isValid() || result < min || result > max) return std::nullopt;
    return result;
}

bool StepAllowed(const QDate& date, DatePart part, int direction, const QDate& min, const QDate& max) {
    const int current = PartOf(date, part);
    if (part == DatePart::Day && current == (direction > 0 ? 31 : 1)) return false;
    if (part == DatePart::Month && current == (direction > 0 ? 12 : 1)) return false;
    const QDate stepped = assembled(date, part, current + direction);
    // Only the limit in the direction of the step counts, so a date beyond one end can still be
    // stepped back towards the range.
    if (stepped.isValid()) return direction > 0 ? stepped <= max : stepped >= min;
    // No calendar date: only the year can still tell it lies beyond the range.
    const int year = part == DatePart::Year ? current + direction : date.year();
    // From 29 February 2024 a year up gives no date, so 2025 alone is compared with the last year
    // allowed.
    return direction > 0 ? year <= max.year() : year >= min.year();
}

}  // namespace touchui
