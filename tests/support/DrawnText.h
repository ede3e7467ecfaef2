#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

namespace testing_support {

// The smallest box holding the ink of one colour inside a region of a picture:
// the pixels nearer that colour than half way to white or black, whichever
// lies further from it (anti-aliased edges count from half coverage on).
// Empty when the region holds none.
QRect InkBox(const QImage& picture, const QRect& region, const QColor& colour);

// The height in pixels of the glyphs of a text in a face and point size on
// this screen: for digits, the digits' height; for capitals, the cap height.
int GlyphHeightOnScreen(const QString& face, double points, const QString& text);

// Where a text should stand on a screen picture and the font it should be
// drawn in. The region holds the text and nothing else of its colour.
struct ExpectedText {
    QString text;
    QRect region;
    QString face;  // the installed face ("Liberation Sans" for "Arial")
    double points = 0;
    QColor colour = Qt::black;
};

// Whether the ink of the text's colour in its region is as tall as the
// text's glyphs at the font's size on this screen, within slack pixels.
testing::AssertionResult DrawnAtItsSize(const QImage& picture, const ExpectedText& expected, int slack = 2);

}  // namespace testing_support
