#include "database/SignalText.h"

#include "app/core/Numbers.h"
#include "app/core/NumberText.h"

#include <QStringView>

namespace db {

bool ParseSignalString(const QString& text, std::array<std::int16_t, 400>& values) {
    if (text.count(QLatin1Char(',')) != 399) return false;
    std::array<std::int16_t, 400> parsed{};
    qsizetype start = 0;
    for (std::size_t k = 0; k < parsed.size(); ++k) {
        qsizetype end = text.indexOf(QLatin1Char(','), start);
        if (end < 0) end = text.size();
        const double number = app::ParseLeadingNumber(text.mid(start, end - start));
        const std::int64_t rounded = app::RoundHalfEven(number);
        if (rounded < INT16_MIN || rounded > INT16_MAX) return false;
        parsed[k] = static_cast<std::int16_t>(rounded);
        start = end + 1;
    }
    values = parsed;
    return true;
}

}  // namespace db
