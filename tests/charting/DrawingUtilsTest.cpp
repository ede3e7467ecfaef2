/*
 * Checks small drawing helpers: splitting, testing and turning colour numbers, rotated text,
 * looking up a loaded form and keeping a window on top. The tests share no state. Those for
 * rotated text paint into a QImage and then judge the result by its dark pixels, so they depend on
 * where the ink lies and not on exact glyph shapes.
 */
#include "core/FormRegistry.h"
#include "widgets/DrawingUtils.h"
#include "charting/Canvas.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

TEST(DrawingUtils, SplitRGBTakesRedFromTheLowByte) {
    std::int32_t r, g, b;
    // The colour number is red + 256 * green + 65536 * blue, here 10 + 25600 + 13107200 =
    // 13132810.
    app::SplitRGB(app::RGBColour(10, 100, 200), r, g, b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 100);
    EXPECT_EQ(b, 200);
}

TEST(DrawingUtils, IsRGBColorAcceptsOnlyPlainColours) {
    // Plain colours are 0 to 16777215, the three-byte range. The last two values are the same 32
    // bits read as unsigned and as signed: 2147483653 - 4294967296 = -2147483643. The 64-bit field
    // lets both forms be tested.
    const struct { std::int64_t value; bool plain; } cases[] = {
        {0, true}, {16777215, true}, {16777216, false}, {-1, false},
        {2147483653LL, false}, {-2147483643LL, false}};
    for (auto c : cases) EXPECT_EQ(app::IsRGBColor(c.value), c.plain) << c.value;
}

TEST(DrawingUtils, SetHueTurnsTheHueAndKeepsGreys) {
    // Hue is a fraction of the colour circle: 0 is red, 1/6 yellow, 1/3 green and 2/3 blue.
    const struct { std::int32_t colour; double hue; std::int32_t expected; } cases[] = {
        {255, 1.0 / 3.0, 65280},         // red -> green
        {255, 2.0 / 3.0, 16711680},      // red -> blue
        {255, 1.0, 255},                 // hue 1 counts as 0
        {65280, 0.0, 255},               // green -> red
        {65280, 1.0 / 6.0, 65535},       // yellow
        {8421504, 0.3, 8421504},         // grey stays grey
        {8421504, 0.9, 8421504},
        {255, 1.5, 255},                 // outside 0..1: unchanged
        {app::RGBColour(200, 100, 50), -0.2, app::RGBColour(200, 100, 50)},
        {app::RGBColour(128, 0, 0), 1.0 / 3.0, app::RGBColour(0, 128, 0)},  // brightness kept
    };
    for (auto c : cases)
        EXPECT_EQ(app::SetHue(c.colour, c.hue), c.expected) << c.colour << " hue " << c.hue;
}

TEST(DrawingUtils, RotatedTextReadsUpwardsFromItsStartAndRestoresTheFont) {
    QImage img(120, 120, QImage::Format_RGB32);
    img.fill(Qt::white);
    double widthBefore = 0, widthAfter = 0, textLength = 0;
    {
        // The canvas lives in its own block so that painting has ended before the pixels are read.
        charting::Canvas c(&img);
        c.setFontSize(8);
        widthBefore = c.textWidth("Probability");
        c.setForeColor(Qt::black);
        c.printRotated(90, "Arial", 12, 40, 100, "Probability");
        widthAfter = c.textWidth("Probability");
        c.setFontSize(12);
        textLength = c.textWidth("Probability");
    }
    EXPECT_DOUBLE_EQ(widthBefore, widthAfter);
    // These starting values lie outside the 120 pixel image, so the first dark pixel replaces
    // them. A blank image leaves maxY at -1 and fails the check for at least 95.
    int minX = 999, maxX = -1, minY = 999, maxY = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                minX = std::min(minX, x); maxX = std::max(maxX, x);
                minY = std::min(minY, y); maxY = std::max(maxY, y);
            }
    // Glyphs lie right of x = 40, above y = 100, and the text runs upwards
    // over its own length.
    EXPECT_GE(minX, 40);
    EXPECT_LE(maxX, 40 + 17);
    EXPECT_LE(maxY, 100);
    EXPECT_GE(maxY, 95);
    EXPECT_NEAR(maxY - minY, textLength, 4);
}

TEST(DrawingUtils, BoldSurfaceGivesBoldRotatedText) {
    auto ink = [](bool bold) {
        QImage img(60, 120, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            charting::Canvas c(&img);
            c.setFontBold(bold);
            // The call names a font and a size but no weight; bold can only come from the canvas.
            c.printRotated(90, "Arial", 12, 20, 110, "Probability");
        }
        int dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 128;
        return dark;
    };
    // Bold must give over a quarter more dark pixels: with 400 for the plain text, more than 500.
    EXPECT_GT(ink(true), ink(false) * 5 / 4);
}

TEST(DrawingUtils, IsFormLoadedAsksTheRegistryWithoutLoading) {
    app::FormRegistry forms;
    EXPECT_FALSE(forms.IsFormLoaded("frmChartingNeverShown"));
    {
        QWidget w;
        w.setObjectName("frmChartingProbe");
        // Adding is enough to count as loaded; the widget is never shown. Its destruction at the
        // end of the block takes it out again.
        forms.add(&w);
        EXPECT_TRUE(forms.IsFormLoaded("frmChartingProbe"));
    }
    EXPECT_FALSE(forms.IsFormLoaded("frmChartingProbe"));
}

TEST(DrawingUtils, SetTopMostKeepsPlaceAndVisibility) {
    QWidget w;
    w.setGeometry(100, 120, 200, 80);
    w.show();
    // Changing window flags hides a widget in Qt, so a visible window has to be shown again
    // afterwards, while a hidden one must stay hidden.
    app::SetTopMost(&w);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.geometry().size(), QSize(200, 80));
    QWidget hidden;
    app::SetTopMost(&hidden);
    EXPECT_FALSE(hidden.isVisible());
}
