#include "analysis/ThousandthsText.h"

#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <limits>
#include <string>

using namespace analysis;

namespace {

std::string textOf(double value) {
    const auto t = ThousandthsOf(value);
    if (!t) return "none";
    std::array<char, 32> buffer;
    return std::string(ThousandthsText(*t, buffer));
}

}  // namespace

// The exact binary value decides: 0.0005 is stored a little above the half,
// 0.0625 and 0.1875 are halves exactly and go to the even thousandth. 0.0025
// times 1000 gives 2.5 in doubles, yet the stored value lies above the half.
TEST(ThousandthsText, RoundsTheExactValueHalvesToEvenAndKeepsTheSign) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0.000"},         {-0.0, "-0.000"},       {-0.0001, "-0.000"},   {0.0005, "0.001"},
        {0.0625, "0.062"},      {0.1875, "0.188"},      {-1.0625, "-1.062"},   {0.0004999, "0.000"},
        {12345.5, "12345.500"}, {2.675, "2.675"},       {1.0005, "1.000"},     {999.9995, "1000.000"},
        {-17.25, "-17.250"},    {0.0025, "0.003"},      {0.0045, "0.004"},    {999999999999.0, "999999999999.000"},
    };
    for (const auto& c : cases) EXPECT_EQ(textOf(c.value), c.text) << c.value;
}

TEST(ThousandthsText, LeavesHugeAndNonFiniteValuesToTheGeneralRoutine) {
    for (double v : {1e12, -1e15, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_FALSE(ThousandthsOf(v).has_value()) << v;
}
