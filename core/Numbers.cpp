#include "core/Numbers.h"

#include <cfenv>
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
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    if (std::fabs(scaled) >= 9.0e18) return value;  // already beyond the decimals asked for
    return static_cast<double>(RoundHalfEven(scaled)) / scale;
}

}  // namespace app
