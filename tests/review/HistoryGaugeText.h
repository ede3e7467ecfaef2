#pragma once

#include "tests/support/DrawnText.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

namespace review_tests {

// The small picture of the History page is 2190 x 1095 twips, 146 x 73
// pixels; its WS gauge prints its numbers in "Arial" 7. Where each should
// stand, in its pixels: "10" from (1950, -30) twips, "0" from (1950, 780),
// the value ending at x = 1650 and centred on the bar's top, 900 - WS x 90
// (180 twips, 12 pixels, for WS 8).
inline const QRect GaugeTopNumber(128, 0, 18, 16);
inline const QRect GaugeBottomNumber(128, 48, 18, 19);  // above the chart's bottom axis
inline const QRect GaugeValueOfWS8(70, 0, 41, 30);

// Checks the gauge's numbers stand at 7 points on the picture, with the value
// of WS 8 when withValue, and no value at all otherwise.
inline void ExpectGaugeNumbersAtSevenPoints(const QImage& gauge, bool withValue) {
    const auto sevenPoint = [](const char* text, const QRect& region) {
        return testing_support::ExpectedText{QString::fromLatin1(text), region, QStringLiteral("Liberation Sans"), 7};
    };
    EXPECT_TRUE(testing_support::DrawnAtItsSize(gauge, sevenPoint("10", GaugeTopNumber)));
    EXPECT_TRUE(testing_support::DrawnAtItsSize(gauge, sevenPoint("0", GaugeBottomNumber)));
    if (withValue) {
        EXPECT_TRUE(testing_support::DrawnAtItsSize(gauge, sevenPoint("8.0", GaugeValueOfWS8)));
    } else {
        EXPECT_TRUE(testing_support::InkBox(gauge, GaugeValueOfWS8, Qt::black).isEmpty())
            << "a value without a measure";
    }
}

}  // namespace review_tests
