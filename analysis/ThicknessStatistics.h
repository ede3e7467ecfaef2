#pragma once

#include <cstdint>
#include <span>

namespace analysis {

// Summaries of the corneal-thickness readings (µm) a user keeps.

// The mean; 0 without readings.
float CalculateAverage(std::span<const std::int16_t> readings);

// The sample standard deviation (divisor n - 1); 0 for fewer than two readings.
float CalculateStandardDeviation(std::span<const std::int16_t> readings);

}  // namespace analysis
