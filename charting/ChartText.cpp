#include "charting/ChartText.h"

#include <QLocale>

namespace charting {

QColor ColourFromValue(std::int32_t value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

std::int32_t ValueOfColour(const QColor& colour) {
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

QString FormatFixed(double value, int decimals) {
    // printf rounds the exact binary value, ties to even.
    QString text = QString::asprintf("%.*f", decimals, value);
    bool allZero = true;
    for (QChar ch : text)
        if (ch.isDigit() && ch != QLatin1Char('0')) allZero = false;
    if (allZero && text.startsWith(QLatin1Char('-'))) text.remove(0, 1);
    const QString separator = QLocale().decimalPoint();
    if (separator != QLatin1String(".")) text.replace(QLatin1Char('.'), separator);
    return text;
}

}  // namespace charting
