/*
 * Table cases and one long run pin the mean and the n - 1 deviation of 16-bit readings, compared
 * exactly.
 */
#include "analysis/ThicknessStatistics.h"

#include <gtest/gtest.h>
#include <vector>

using namespace analysis;

TEST(ThicknessStatistics, AverageAndSampleDeviation) {
    // Empty and single inputs give deviation 0, not a division by zero. For 500 and 501: (0.25 +
    // 0.25) / 1, root 0.70710677.
    const struct { std::vector<std::int16_t> readings; float average, sd; } cases[] = {
        {{}, 0, 0},
        {{550}, 550, 0},
        {{500, 510, 520}, 510, 10},
        {{500, 501}, 500.5f, 0.70710677f},
        {{620, 620, 620, 620}, 620, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalculateAverage(c.readings), c.average) << c.readings.size();
        EXPECT_EQ(CalculateStandardDeviation(c.readings), c.sd) << c.readings.size();
    }
    // Far more readings than a session takes: the sums must not wrap.
    const std::vector<std::int16_t> many(100000, 32000);
    EXPECT_EQ(CalculateAverage(many), 32000.0f);
    EXPECT_EQ(CalculateStandardDeviation(many), 0.0f);
}
