#include "database/SignalText.h"

#include "core/Numbers.h"
#include "core/NumberText.h"

#include <QByteArrayView>
#include <QStringView>

namespace db {

namespace {
int code(QChar c) { return c.unicode(); }
int code(char c) { return static_cast<unsigned char>(c); }
QString textOf(QStringView field) { return field.toString(); }
QString textOf(QByteArrayView field) { return QString::fromUtf8(field); }

// The stored form of a sample (blanks, an optional minus, digits) read at once;
// anything else goes through the general reading of a leading number.
template <typename View>
double fieldValue(View field) {
    qsizetype i = 0;
    while (i < field.size() && code(field[i]) == ' ') ++i;
    const bool negative = i < field.size() && code(field[i]) == '-';
    if (negative) ++i;
    const qsizetype digits = i;
    std::int64_t value = 0;
    while (i < field.size() && code(field[i]) >= '0' && code(field[i]) <= '9' && i - digits < 12)
        value = value * 10 + (code(field[i++]) - '0');
    if (i == field.size() && i > digits) return static_cast<double>(negative ? -value : value);
    return app::ParseLeadingNumber(textOf(field));
}

template <typename View, typename Unit>
bool parseFields(View text, Unit comma, std::array<std::int16_t, 400>& values) {
    if (text.count(comma) != 399) return false;
    std::array<std::int16_t, 400> parsed{};
    qsizetype start = 0;
    for (std::size_t k = 0; k < parsed.size(); ++k) {
        qsizetype end = text.indexOf(comma, start);
        if (end < 0) end = text.size();
        const double number = fieldValue(text.sliced(start, end - start));
        const std::int64_t rounded = app::RoundHalfEven(number);
        if (rounded < INT16_MIN || rounded > INT16_MAX) return false;
        parsed[k] = static_cast<std::int16_t>(rounded);
        start = end + 1;
    }
    values = parsed;
    return true;
}
}  // namespace

bool ParseSignalString(const QString& text, std::array<std::int16_t, 400>& values) {
    return parseFields(QStringView(text), QLatin1Char(','), values);
}

bool ParseSignalBytes(QByteArrayView text, std::array<std::int16_t, 400>& values) {
    return parseFields(text, ',', values);
}

}  // namespace db
