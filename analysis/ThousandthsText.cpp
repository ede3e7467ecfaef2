#include "analysis/ThousandthsText.h"

#include <cmath>

namespace analysis {

// The product by 1000 is split exactly into its rounded double and that
// rounding's error (a fused multiply-add), so the half-to-even decision is taken
// on the exact product and the text matches std::to_chars digit for digit at a
// fraction of its cost. Below 10^12 the product stays under 2^53, where its
// distance to the half above its floor is exact.
std::optional<Thousandths> ThousandthsOf(double value) {
    const double size = std::fabs(value);
    if (!(size < 1e12)) return std::nullopt;
    const double product = size * 1000.0;
    const double error = std::fma(size, 1000.0, -product);
    const double down = std::floor(product);
    const double aboveHalf = ((product - down) - 0.5) + error;  // its sign is exact
    std::int64_t count = static_cast<std::int64_t>(down);
    if (aboveHalf > 0 || (aboveHalf == 0 && count % 2 != 0)) ++count;
    return Thousandths{count, std::signbit(value)};
}

std::string_view ThousandthsText(Thousandths t, std::span<char> buffer) {
    char* const end = buffer.data() + buffer.size();
    char* p = end;
    std::int64_t rest = t.count;
    for (int decimal = 0; decimal < 3; ++decimal, rest /= 10) *--p = static_cast<char>('0' + rest % 10);
    *--p = '.';
    do {
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (t.negative) *--p = '-';
    return {p, static_cast<std::size_t>(end - p)};
}

}  // namespace analysis
