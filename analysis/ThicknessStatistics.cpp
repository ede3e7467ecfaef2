#include "analysis/ThicknessStatistics.h"

#include "core/Numbers.h"

#include <algorithm>
#include <cmath>

namespace analysis {

// The sums are whole numbers; 64 bits keep them exact for any count of 16-bit
// readings, where 32 bits would overflow on a long list.

float CalculateAverage(std::span<const std::int16_t> readings) {
    const auto n = static_cast<std::int64_t>(readings.size());
    if (n < 1) return 0;
    std::int64_t sum = 0;
    for (std::int16_t r : readings) sum += r;
    return app::ToSingle(static_cast<double>(sum) / static_cast<double>(n));
}

float CalculateStandardDeviation(std::span<const std::int16_t> readings) {
    const auto n = static_cast<double>(readings.size());
    if (readings.size() < 2) return 0;
    std::int64_t sum = 0, squares = 0;
    for (std::int16_t r : readings) {
        sum += r;
        squares = app::RoundHalfEven(static_cast<double>(squares) + static_cast<double>(r) * r);
    }
    const double s = static_cast<double>(sum);
    const double variance = (static_cast<double>(squares) - s * s / n) / (n - 1.0);
    return app::ToSingle(std::sqrt(std::max(0.0, variance)));
}

}  // namespace analysis
