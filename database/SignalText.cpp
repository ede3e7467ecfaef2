#include "database/SignalText.h"

#include "core/Numbers.h"
#include "core/NumberText.h"

#include <QStringView>

namespace db {

namespace {
// The stored form of a sample (blanks, an optional minus, digits) read at once;
// anything else goes through the general reading of a leading number.
double fieldValue(QStringView field) {
    qsizetype i = 0;
    while (i < field.size() && field[i] == QLatin1Char(' ')) ++i;
    const bool negative = i < field.size() && field[i] == QLatin1Char('-');
    if (negative) ++i;
    const qsizetype digits = i;
    std::int64_t value = 0;
    while (i < field.size() && field[i] >= QLatin1Char('0') && field[i] <= QLatin1Char('9') && i - digits < 12)
        value = value * 10 + (field[i++].unicode() - '0');
    if (i == field.size() && i > digits) return static_cast<double>(negative ? -value : value);
    return app::ParseLeadingNumber(field.toString());
}
}  // namespace

bool ParseSignalString(const QString& text, std::array<std::int16_t, 400>& values) {
    if (text.count(QLatin1Char(',')) != 399) return false;
    std::array<std::int16_t, 400> parsed{};
    qsizetype start = 0;
    for (std::size_t k = 0; k < parsed.size(); ++k) {
        qsizetype end = text.indexOf(QLatin1Char(','), start);
        if (end < 0) end = text.size();
        const double number = fieldValue(QStringView(text).mid(start, end - start));
        const std::int64_t rounded = app::RoundHalfEven(number);
        if (rounded < INT16_MIN || rounded > INT16_MAX) return false;
        parsed[k] = static_cast<std::int16_t>(rounded);
        start = end + 1;
    }
    values = parsed;
    return true;
}

}  // namespace db
