/*
 * Converts between packed integer colours and QColor, and formats numbers with the decimal
 * separator of the default locale.
 */
#include "charting/ChartText.h"

#include "core/FixedDecimals.h"

#include <QLocale>

namespace charting {

// 0x0000FF gives pure red; bits above the lowest 24 are ignored.
QColor ColourFromValue(std::int32_t value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

std::int32_t ValueOfColour(const QColor& colour) {
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

QString FormatFixed(double value, int decimals) {
    return app::FixedText(value, decimals, QLocale().decimalPoint());
}

}  // namespace charting
