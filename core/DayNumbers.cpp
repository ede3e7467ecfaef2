/*
 * Converts between local date-times and day numbers, and writes a day number as the text to be
 * stored.
 */
#include "core/DayNumbers.h"

#include "core/FixedDecimals.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace app {

namespace {

const QDate dayZero(1899, 12, 30);
constexpr double msPerDay = 86400000.0;

}  // namespace

double ToDayNumber(const QDateTime& when) {
    const double days = static_cast<double>(dayZero.daysTo(when.date()));
    return days + when.time().msecsSinceStartOfDay() / msPerDay;
}

QDateTime FromDayNumber(double dayNumber) {
    if (!std::isfinite(dayNumber)) return QDateTime(dayZero, QTime(0, 0));
    // floor, not truncation, keeps the time positive before day zero: -0.25 splits into -1 and
    // 0.75, which is 18:00 on 29 December 1899.
    const double whole = std::floor(dayNumber);
    qint64 ms = std::llround((dayNumber - whole) * msPerDay);
    qint64 days = static_cast<qint64>(whole);
    // Rounding can reach 86400000 ms, which a QTime cannot hold, so it becomes midnight of the
    // next day.
    if (ms >= static_cast<qint64>(msPerDay)) {
        ++days;
        ms = 0;
    }
    return QDateTime(dayZero.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

QString DayNumberText(double dayNumber) {
    QString text = FixedText(dayNumber, 8);
    while (text.contains('.') && (text.endsWith('0') || text.endsWith('.'))) text.chop(1);
    return text;
}

}  // namespace app
