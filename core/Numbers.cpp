#include "core/Numbers.h"

#include "core/FixedDecimals.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>

namespace app {

std::int64_t RoundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lo = -9223372036854775808.0;  // -2^63, exact
    if (value <= lo) return std::numeric_limits<std::int64_t>::min();
    if (value >= -lo) return std::numeric_limits<std::int64_t>::max();
    // nearbyint follows the current rounding mode, which is to-nearest-even
    // unless somebody changed it; do not depend on that.
    const double down = std::floor(value);
    const double diff = value - down;
    double result = down;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(down, 2.0) != 0.0)) result = down + 1.0;
    return static_cast<std::int64_t>(result);
}

std::int32_t RoundHalfEvenToInt(double value) {
    const std::int64_t r = RoundHalfEven(value);
    if (r < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (r > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

double RoundHalfEvenTo(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    double rounded = 0;
    if (const auto units = DecimalUnitsOf(value, decimals)) {
        // One correctly rounded division: the double the fixed text reads back as.
        double scale = 1;  // 10^decimals, exact
        for (int i = 0; i < decimals; ++i) scale *= 10;
        rounded = static_cast<double>(units->count) / scale;
        if (units->negative) rounded = -rounded;
    } else {
        FixedTextBuffer buffer;
        const std::string_view text = FixedDecimalText(value, decimals, buffer);
        std::from_chars(text.data(), text.data() + text.size(), rounded);
    }
    return rounded == 0 ? 0.0 : rounded;  // a zero without sign
}

}  // namespace app
