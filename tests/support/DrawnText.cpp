/*
 * Checks on a screen picture that a text was drawn at the expected size. DrawnAtItsSize measures
 * the ink found in the region, asks the font metrics how tall the same glyphs should be, and
 * compares the two heights. Width, position and the text itself are not compared.
 */
#include "tests/support/DrawnText.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace testing_support {

namespace {

// The largest difference of one channel between two colours.
int channelDistance(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

}  // namespace

QRect InkBox(const QImage& picture, const QRect& region, const QColor& colour) {
    // Clipping keeps pixelColor within the picture; a region wholly outside it gives an empty box.
    const QRect inside = region & picture.rect();
    // For black the further end is white, 255 away, so the limit is 127.5: a grey of 127 counts as
    // ink, one of 128 does not.
    const double halfWay =
        std::max(channelDistance(colour, Qt::white), channelDistance(colour, Qt::black)) / 2.0;
    QRect box;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (channelDistance(picture.pixelColor(x, y), colour) < halfWay) box |= QRect(x, y, 1, 1);
    return box;
}

int GlyphHeightOnScreen(const QString& face, double points, const QString& text) {
    QFont font(face);
    font.setPointSizeF(points);
    // The tight box encloses the glyphs themselves, without the font's line spacing.
    return static_cast<int>(std::lround(QFontMetricsF(font).tightBoundingRect(text).height()));
}

testing::AssertionResult DrawnAtItsSize(const QImage& picture, const ExpectedText& expected, int slack) {
    const QRect ink = InkBox(picture, expected.region, expected.colour);
    const int wanted = GlyphHeightOnScreen(expected.face, expected.points, expected.text);
    const QString where = QStringLiteral("\"%1\" in (%2, %3, %4 x %5)")
                              .arg(expected.text)
                              .arg(expected.region.x())
                              .arg(expected.region.y())
                              .arg(expected.region.width())
                              .arg(expected.region.height());
    // Tested before the height, because an empty box has height 0 and could pass for a very small
    // text within the slack.
    if (ink.isEmpty()) return testing::AssertionFailure() << "no ink of " << where.toStdString();
    if (std::abs(ink.height() - wanted) > slack)
        return testing::AssertionFailure() << where.toStdString() << " is " << ink.height() << " pixels high, "
                                           << expected.points << " pt " << expected.face.toStdString() << " gives "
                                           << wanted;
    return testing::AssertionSuccess();
}

}  // namespace testing_support
