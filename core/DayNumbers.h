#pragma once

#include <QDateTime>
#include <QString>

namespace app {

// Dates in the settings files are day numbers: whole days counted from
// 30 December 1899, with the time of day as the fraction where it matters
// (0.5 is noon). The date and time are local, as the user sees them.
double ToDayNumber(const QDateTime& when);
QDateTime FromDayNumber(double dayNumber);

// The stored text of a day number ("45000", "45000.5"): "." as decimal point,
// no exponent, as many decimals as needed to keep the second.
QString DayNumberText(double dayNumber);

}  // namespace app
