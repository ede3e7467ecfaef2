#pragma once

#include <cstdint>

namespace app {

// Every "rounded" of the program: the nearest whole number, halves to the even
// neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -2.5 -> -2), as the instrument's
// original software rounded. std::round would take halves away from zero.
// Values beyond the 64-bit range saturate; NaN gives 0.
std::int64_t RoundHalfEven(double value);

// The same rounding to a 32-bit whole number (saturating at the 32-bit bounds).
std::int32_t RoundHalfEvenToInt(double value);

// Rounds to the given number of decimals (0 to 20): the exact binary value of
// the double decides, and only an exact half goes to the even digit, so the
// result is the number the value's fixed-decimal text shows (FixedDecimals.h).
// The double nearest that number; a zero carries no sign.
double RoundHalfEvenTo(double value, int decimals);

// The nearest single-precision value: results and curve samples are kept in single.
inline float ToSingle(double value) { return static_cast<float>(value); }

}  // namespace app
