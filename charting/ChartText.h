#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

namespace charting {

// A stored colour value (red in the low byte) as a QColor, and back.
QColor ColourFromValue(std::int32_t value);
std::int32_t ValueOfColour(const QColor& colour);

// A number with a fixed count of decimals ("0", "0.0", "0.000" patterns) and
// the user's decimal separator: the program's one fixed-decimal rounding
// (app::FixedText), so a value that rounds to zero carries no minus sign.
QString FormatFixed(double value, int decimals);

}  // namespace charting
