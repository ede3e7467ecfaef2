/*
 * Pins down rounding with halves going to the even neighbour, its results at overflow and NaN,
 * narrowing to float and the conversion between twips and pixels. The twips checks are
 * static_asserts, so a wrong value stops the build.
 */
#include "core/Numbers.h"
#include "core/Twips.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using app::RoundHalfEven;

TEST(RoundHalfEven, TakesHalvesToTheEvenNeighbour) {
    const struct { double in; long long out; } cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},  {-0.5, 0}, {-1.5, -2},
        {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.5001, -3}, {0.0, 0}, {7.0, 7},
        {4503599627370495.5, 4503599627370496LL},  // the largest doubles with a half
        {1e15 + 0.5, 1000000000000000LL},
        // A hair off a half: the fraction is taken exactly, no half is invented.
        {0.49999999999999994, 0}, {2.5000000000000004, 3}, {-2.5000000000000004, -3},
        {-0.49999999999999994, 0}, {-0.5000000000000001, -1},
    };
    // Adding 0.5 and rounding down would fail for 0.49999999999999994: the sum becomes 1.0 in a
    // double, yet the answer is 0.
    for (auto c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(RoundHalfEven, SaturatesInsteadOfOverflowing) {
    EXPECT_EQ(RoundHalfEven(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(RoundHalfEven(-1e300), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
    EXPECT_EQ(app::RoundHalfEvenToInt(3e9), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(app::RoundHalfEvenToInt(-2.5), -2);
}

TEST(RoundHalfEven, ToDecimals) {
    // 12.25 is stored exactly, so 122.5 tenths is a true half and goes to the even 122.
    EXPECT_DOUBLE_EQ(app::RoundHalfEvenTo(12.25, 1), 12.2);
    EXPECT_DOUBLE_EQ(app::RoundHalfEvenTo(12.35, 1), 12.3);  // 12.35 is stored a hair below the half
    EXPECT_DOUBLE_EQ(app::RoundHalfEvenTo(-0.125, 2), -0.12);
}

TEST(ToSingle, RoundsToTheNearestFloat) {
    EXPECT_EQ(app::ToSingle(0.1), 0.1f);
    EXPECT_NE(static_cast<double>(app::ToSingle(0.1)), 0.1);
}

TEST(Twips, FifteenAPixel) {
    static_assert(app::TwipsToPixels(1200) == 80);
    // 7/15 is just below a half and 8/15 just above it.
    static_assert(app::TwipsToPixels(7) == 0 && app::TwipsToPixels(8) == 1);
    static_assert(app::PixelsToTwips(640) == 9600);
}
