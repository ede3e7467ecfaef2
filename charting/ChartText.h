#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

namespace charting {

// A stored colour value (red in the low byte) as a QColor, and back.
QColor ColourFromValue(std::int32_t value);
std::int32_t ValueOfColour(const QColor& colour);

// A number with a fixed count of decimals ("0", "0.0", "0.000" patterns) and
// the user's decimal separator; halves go to the even digit, and a value that
// rounds to zero carries no minus sign.
QString FormatFixed(double value, int decimals);

}  // namespace charting
