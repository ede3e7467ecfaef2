#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace analysis {

// A value's exact binary value rounded to whole thousandths, halves to even,
// and whether it is written with a minus sign, as std::to_chars writes it
// fixed with three decimals. Empty for values beyond 10^12 in size and for
// NaN and infinities, which are left to std::to_chars.
struct Thousandths {
    std::int64_t count;
    bool negative;
};
std::optional<Thousandths> ThousandthsOf(double value);

// The fixed three-decimal text of those thousandths ("-0.000", "12.345");
// it stands at the end of the buffer, which holds at least 24 characters.
std::string_view ThousandthsText(Thousandths t, std::span<char> buffer);

}  // namespace analysis
