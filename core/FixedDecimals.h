#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace app {

// Numbers at a fixed count of decimals: the rounding behind every "0.0" or
// "0.000" text of the program and behind RoundHalfEvenTo. It rounds the exact
// binary value of the double: only a value that is exactly a half at the last
// decimal goes to the even digit. 2.45 is stored as 2.4500000000000002, a hair
// above the half, and reads "2.5"; multiplying by ten first would round the
// product to 24.5 and invent a half that goes down to "2.4".
//
// Decimals run from 0 to kMaxDecimals; a count outside that is taken as the
// nearer end.
inline constexpr int kMaxDecimals = 20;

// A value as whole units of its last decimal (12.345 at three decimals: 12345)
// and whether it carries a minus sign (a negative zero does, as printf writes
// it). Empty for NaN, infinities, and values of 2^53 units and more, where the
// general routine below takes over.
struct DecimalUnits {
    std::int64_t count;
    bool negative;
};
std::optional<DecimalUnits> DecimalUnitsOf(double value, int decimals);

// The text of those units with "." as decimal point ("-0.000", "12.345", "7"
// at none); it stands at the end of the buffer, which holds at least 24
// characters.
std::string_view DecimalUnitsText(DecimalUnits units, int decimals, std::span<char> buffer);

// The fixed-decimal text of any double, "." as decimal point, the sign as
// printf writes it ("-0.0" for -0.04). Digit for digit what printf("%.*f")
// and std::to_chars write; the units above make it cheap for ordinary values.
using FixedTextBuffer = std::array<char, 400>;
std::string_view FixedDecimalText(double value, int decimals, FixedTextBuffer& buffer);

// The same text as a user sees it: a value that rounds to zero carries no minus
// sign, and the decimal point is the separator given (the locale's, say).
QString FixedText(double value, int decimals, QStringView separator = u".");

}  // namespace app
