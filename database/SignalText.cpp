#include "database/SignalText.h"

#include "core/Numbers.h"
#include "core/NumberText.h"

#include <QByteArray>
#include <cstring>

namespace db {

namespace {
constexpr std::size_t kSamples = 400;

// Digits the stored form's whole numbers take at most; longer runs (leading
// zeros) go the general way, which reads them alike.
constexpr std::ptrdiff_t kStoredDigits = 6;

// A field not in the stored form: its leading number. Each byte is taken as
// the one character it is, so a byte-order mark at the start stays there
// (UTF-8 decoding would drop it) and ends the number as any character outside
// ASCII does; ASCII, the only bytes a number is made of, reads alike.
double generalValue(const char* first, const char* last) {
    return app::ParseLeadingNumber(QString::fromLatin1(first, last - first));
}

// Reads the field at p up to its comma or the end of the text, leaving p
// there. The stored form (blanks, an optional minus, digits) is read as an
// integer in the same pass; anything else through the general reading of a
// leading number, which `general` turns into a Value.
template <typename Value, typename General>
Value fieldValue(const char*& p, const char* end, General general) {
    const char* const first = p;
    while (p < end && *p == ' ') ++p;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    const char* const digits = p;
    std::int32_t value = 0;
    while (p < end && static_cast<unsigned>(*p - '0') < 10 && p - digits < kStoredDigits)
        value = value * 10 + (*p++ - '0');
    if (p > digits && (p == end || *p == ',')) return static_cast<Value>(negative ? -value : value);
    const void* comma = p < end ? std::memchr(p, ',', static_cast<std::size_t>(end - p)) : nullptr;
    p = comma ? static_cast<const char*>(comma) : end;
    return general(generalValue(first, p));
}
}  // namespace

bool ParseSignalString(const QString& text, std::array<std::int16_t, 400>& values) {
    // UTF-8 keeps every comma and digit as the one byte it is, and turns every
    // other character into bytes that end a number as the character does.
    return ParseSignalBytes(text.toUtf8(), values);
}

bool ParseSignalBytes(QByteArrayView text, std::array<std::int16_t, 400>& values) {
    std::array<std::int16_t, 400> parsed;
    const char* p = text.data();
    const char* const end = p + text.size();
    for (std::size_t k = 0; k < kSamples; ++k) {
        const std::int64_t value =
            fieldValue<std::int64_t>(p, end, [](double general) { return app::RoundHalfEven(general); });
        if (value < INT16_MIN || value > INT16_MAX) return false;
        parsed[k] = static_cast<std::int16_t>(value);
        if (k + 1 == kSamples) break;
        if (p == end) return false;  // fewer than 400 fields
        ++p;                         // the comma
    }
    if (p != end) return false;  // more than 400 fields
    values = parsed;
    return true;
}

std::vector<double> SignalFieldValues(QByteArrayView text) {
    std::vector<double> values;
    values.reserve(kSamples);
    const char* p = text.data();
    const char* const end = p + text.size();
    while (true) {
        values.push_back(fieldValue<double>(p, end, [](double general) { return general; }));
        if (p == end) return values;
        ++p;  // the comma
    }
}

}  // namespace db
