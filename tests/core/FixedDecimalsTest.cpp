#include "core/FixedDecimals.h"
#include "core/Numbers.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>

namespace {

std::string fixed(double value, int decimals) {
    app::FixedTextBuffer buffer;
    return std::string(app::FixedDecimalText(value, decimals, buffer));
}

}  // namespace

// Values a hair above or below a half at one and at three decimals. Scaling by
// ten or a thousand in doubles rounds the product onto the half (2.45 * 10 is
// 24.5 in doubles, 0.0025 * 1000 is 2.5), which then went to the even digit;
// the stored value decides. The text and the rounded number agree.
TEST(FixedDecimals, RoundTheExactBinaryValueAndTakeOnlyExactHalvesToTheEvenDigit) {
    const struct {
        double value;
        int decimals;
        const char* text;
        double rounded;
    } cases[] = {
        {2.45, 1, "2.5", 2.5},                   // 2.4500000000000002
        {5.65000000000000036, 1, "5.7", 5.7},    // the average of 4.5 and 6.8
        {7.8500000000000005, 1, "7.9", 7.9},
        {7.85, 1, "7.8", 7.8},                   // 7.8499999999999996
        {3.45, 1, "3.5", 3.5},                   // 3.4500000000000002
        {12.35, 1, "12.3", 12.3},                // 12.3499999999999996
        {0.125, 1, "0.1", 0.1},
        {0.125, 2, "0.12", 0.12},                // an exact half: to the even digit
        {0.375, 2, "0.38", 0.38},
        {2.5, 0, "2", 2.0},
        {3.5, 0, "4", 4.0},
        {2.5, 1, "2.5", 2.5},
        {-2.45, 1, "-2.5", -2.5},
        {-5.65000000000000036, 1, "-5.7", -5.7},
        {-7.85, 1, "-7.8", -7.8},
        {-0.125, 2, "-0.12", -0.12},
        {-0.04, 1, "0.0", 0.0},                  // no sign on a zero
        {0.0025, 3, "0.003", 0.003},             // 0.0025000000000000000520
        {0.0045, 3, "0.004", 0.004},             // 0.0044999999999999996600
        {2.4445, 3, "2.445", 2.445},             // 2.4445000000000001172
        {5.6665, 3, "5.667", 5.667},
        {1.0005, 3, "1.000", 1.0},               // 1.0004999999999999449
        {0.0625, 3, "0.062", 0.062},
        {0.1875, 3, "0.188", 0.188},
        {-0.0025, 3, "-0.003", -0.003},
        {-1.0625, 3, "-1.062", -1.062},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::FixedText(c.value, c.decimals).toStdString(), c.text) << c.value << " at " << c.decimals;
        EXPECT_EQ(app::RoundHalfEvenTo(c.value, c.decimals), c.rounded) << c.value << " at " << c.decimals;
    }
}

// The stored waveform texts keep the sign printf writes on a negative zero.
TEST(FixedDecimals, TheStoredFormKeepsTheSignOfAZeroAndWritesEveryDigit) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0.000"},         {-0.0, "-0.000"},        {-0.0001, "-0.000"},     {0.0005, "0.001"},
        {0.0004999, "0.000"},   {12345.5, "12345.500"},  {2.675, "2.675"},        {999.9995, "1000.000"},
        {-17.25, "-17.250"},    {999999999999.0, "999999999999.000"},           {1e13, "10000000000000.000"},
    };
    for (const auto& c : cases) EXPECT_EQ(fixed(c.value, 3), c.text) << c.value;
    EXPECT_EQ(fixed(7.0, 0), "7");
    EXPECT_EQ(fixed(-0.04, 1), "-0.0");
}

// Beyond 2^53 units and for values that are no numbers, the general routine
// writes the text; it rounds the exact value as well.
TEST(FixedDecimals, HugeAndNonFiniteValuesGoThroughTheGeneralRoutine) {
    for (double v : {1e13, -1e15, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_FALSE(app::DecimalUnitsOf(v, 3).has_value()) << v;
    EXPECT_EQ(fixed(1e16 + 2, 1), "10000000000000002.0");
    EXPECT_EQ(fixed(123456789012.34567, 3), "123456789012.346");  // ...012.3456726
    EXPECT_EQ(fixed(-std::numeric_limits<double>::infinity(), 1), "-inf");
    EXPECT_EQ(app::FixedText(1e300, 0).size(), 301);
    EXPECT_EQ(app::RoundHalfEvenTo(123456789012.34567, 2), 123456789012.35);
    EXPECT_EQ(app::RoundHalfEvenTo(1e300, 2), 1e300);
    EXPECT_TRUE(std::isnan(app::RoundHalfEvenTo(std::nan(""), 1)));
}

TEST(FixedDecimals, AUserSeesTheLocalesSeparator) {
    EXPECT_EQ(app::FixedText(2.45, 1, u","), "2,5");
    EXPECT_EQ(app::FixedText(-0.04, 1, u","), "0,0");
    EXPECT_EQ(app::FixedText(-1234.5678, 3, u","), "-1234,568");
}
