/*
 * Paints through Canvas into images, a widget, a caller's painter and a PDF page, then reads back
 * pixels, logged text positions or the file's size. A canvas on an image lives in an inner block,
 * so that it is destroyed and its painting ended before the pixels are read. Where canvas units
 * differ from device pixels, the expected positions are worked out by hand from the stretch
 * factor. The font checks at the end call the face and size helpers without a canvas.
 */
#include "charting/Canvas.h"
#include "charting/FontFaces.h"
#include "tests/support/DrawnText.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using charting::Canvas;
using charting::FillStyle;

namespace {

// A new QImage has undefined pixels, so the fill is what makes "still white" a meaningful result
// in the tests.
QImage whiteImage(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

QColor at(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

}  // namespace

// A line is half open in each direction tested: from x 5 to x 20 it paints 5 to 19, which is 15
// pixels. Shapes joined from such lines must paint their last corner themselves.
TEST(Canvas, LineLeavesItsEndPointUnpainted) {
    QImage img = whiteImage(40, 40);
    {
        Canvas c(&img);
        c.line({5, 5}, {20, 5}, Qt::red);
        c.line({5, 10}, {5, 30}, Qt::blue);
        c.line({10, 10}, {20, 20}, Qt::green);
    }
    EXPECT_EQ(at(img, 5, 5), QColor(Qt::red));
    EXPECT_EQ(at(img, 19, 5), QColor(Qt::red));
    EXPECT_EQ(at(img, 20, 5), QColor(Qt::white));
    EXPECT_EQ(at(img, 5, 29), QColor(Qt::blue));
    EXPECT_EQ(at(img, 5, 30), QColor(Qt::white));
    EXPECT_EQ(at(img, 19, 19), QColor(Qt::green));
    EXPECT_EQ(at(img, 20, 20), QColor(Qt::white));
}

// Unlike a line, a box is closed: from 30 to 33 it paints four pixels a side, and 34 stays white.
TEST(Canvas, BoxIncludesBothCornersAndFillsOnlyWhenSolid) {
    QImage img = whiteImage(40, 40);
    {
        Canvas c(&img);
        c.setFillColor(Qt::yellow);
        c.setFillStyle(FillStyle::Transparent);
        c.box({2, 2}, {8, 8}, Qt::black);
        // The yellow chosen before the switch to Transparent has to survive it, as the colour is
        // not set again for this box.
        c.setFillStyle(FillStyle::Solid);
        c.box({20, 20}, {14, 14}, Qt::black);  // corners in either order
        c.filledBox({30, 30}, {33, 33}, Qt::red);
    }
    EXPECT_EQ(at(img, 2, 2), QColor(Qt::black));
    EXPECT_EQ(at(img, 8, 8), QColor(Qt::black));
    EXPECT_EQ(at(img, 5, 5), QColor(Qt::white));
    EXPECT_EQ(at(img, 14, 14), QColor(Qt::black));
    EXPECT_EQ(at(img, 20, 20), QColor(Qt::black));
    EXPECT_EQ(at(img, 17, 17), QColor(Qt::yellow));
    EXPECT_EQ(at(img, 30, 30), QColor(Qt::red));
    EXPECT_EQ(at(img, 33, 33), QColor(Qt::red));
    EXPECT_EQ(at(img, 34, 34), QColor(Qt::white));
}

TEST(Canvas, PolygonIsFilledOrOnlyOutlined) {
    QImage img = whiteImage(80, 40);
    {
        Canvas c(&img);
        c.setForeColor(Qt::blue);
        c.setFillColor(Qt::yellow);
        const QPointF filled[] = {{20, 2}, {38, 36}, {2, 36}};
        // No style is passed here and the triangle comes out filled; the second call passes
        // Transparent explicitly. The outline takes the fore colour, the inside the fill colour.
        c.polygon(filled);
        const QPointF outlined[] = {{60, 2}, {78, 36}, {42, 36}};
        c.polygon(outlined, FillStyle::Transparent);
    }
    // At y 25 the sides have spread about 12 pixels either way from the middle, so this probe is
    // well clear of the outline.
    EXPECT_EQ(at(img, 20, 25), QColor(Qt::yellow));
    EXPECT_EQ(at(img, 60, 25), QColor(Qt::white));
    EXPECT_EQ(at(img, 60, 36), QColor(Qt::blue));  // the base
    EXPECT_EQ(at(img, 60, 2), QColor(Qt::blue));   // the apex
}

// A printer's draw width is in its own dots: on a canvas stretched twice over
// its device, a width of 3 paints 3 device pixels, not 6.
TEST(Canvas, DrawWidthInDeviceDotsDoesNotStretch) {
    // Draws one horizontal line and counts the black pixels that column 50 crosses. The line
    // covers device x 10 to 90, so the column meets it away from its ends.
    const auto thickness = [](bool dots) {
        QImage img = whiteImage(100, 100);
        {
            Canvas c(&img, 50, 50);
            c.setDrawWidthInDeviceDots(dots);
            c.setDrawWidth(3);
            c.line({5, 25}, {45, 25}, Qt::black);
        }
        int n = 0;
        // Only pure black counts, so a softened edge would make the line measure thinner.
        for (int y = 0; y < 100; ++y) n += at(img, 50, y) == QColor(Qt::black) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(thickness(true), 3);
    EXPECT_EQ(thickness(false), 6);
}

TEST(Canvas, ScaledCanvasStretchesOverTheDevice) {
    QImage img = whiteImage(200, 100);
    {
        Canvas c(&img, 100, 50);
        EXPECT_DOUBLE_EQ(c.scaleWidth(), 100);
        // Both corner units are covered whole: 10 to 19 in canvas units becomes device pixels 20
        // to 39, hence the hit at 38 and the miss at 19.
        c.filledBox({10, 10}, {19, 19}, Qt::blue);
    }
    EXPECT_EQ(at(img, 20, 20), QColor(Qt::blue));
    EXPECT_EQ(at(img, 38, 38), QColor(Qt::blue));
    EXPECT_EQ(at(img, 19, 19), QColor(Qt::white));
}

// A font's size is in points whatever scale the picture is drawn in: "10" at
// 7 points stands as tall on a picture in twips as on one in pixels, and four
// times as tall on a page of four times a screen's resolution.
TEST(Canvas, TextsKeepTheirPointSizeWhateverTheScale) {
    // The first case must stay first: it sets the screen height that the others are compared with.
    // The twips scale is 15 units a pixel (146 x 15 = 2190), and the page has four times the
    // pixels at four times the 96 dpi.
    const struct {
        const char* picture;
        QSize pixels;
        int dpi;
        QSizeF scale;  // empty: the picture's pixels
        int times;     // the height drawn, in screen heights
    } cases[] = {
        {"pixels", {146, 73}, 96, {}, 1},
        {"twips", {146, 73}, 96, {2190, 1095}, 1},
        {"twice its pixels", {146, 73}, 96, {292, 146}, 1},
        {"a page, a unit 15 twips", {584, 292}, 384, {146, 73}, 4},
    };
    const auto inkHeight = [](const QImage& img) {
        return testing_support::InkBox(img, img.rect(), Qt::black).height();
    };
    int screenHeight = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        QImage img = whiteImage(c.pixels.width(), c.pixels.height());
        // QImage keeps its resolution in dots per metre, so 96 dpi becomes 96 / 0.0254, rounded to
        // 3780. It is set before the canvas is made, since the canvas works from the image's
        // resolution.
        img.setDotsPerMeterX(qRound(c.dpi / 0.0254));
        img.setDotsPerMeterY(qRound(c.dpi / 0.0254));
        {
            auto canvas = c.scale.isEmpty() ? std::make_unique<Canvas>(&img)
                                            : std::make_unique<Canvas>(&img, c.scale.width(), c.scale.height());
            canvas->setFontName("Arial");
            canvas->setFontSize(7);
            // A quarter of the scale is the same relative spot in each picture, whatever its
            // units.
            canvas->print(canvas->scaleWidth() / 4, canvas->scaleHeight() / 4, "10");
        }
        if (c.times == 1 && c.scale.isEmpty()) {
            EXPECT_TRUE(testing_support::DrawnAtItsSize(img, {"10", img.rect(), "Liberation Sans", 7}));
            screenHeight = inkHeight(img);
        }
        // The tolerance is 0 at screen resolution and 3 pixels on the page, where rounding the
        // screen height is magnified four times.
        EXPECT_NEAR(inkHeight(img), c.times * screenHeight, c.times - 1);
    }
}

TEST(Canvas, TextIsPlacedByItsTopLeftCornerInTheForeColour) {
    QImage img = whiteImage(120, 60);
    std::vector<charting::PrintedText> log;
    {
        Canvas c(&img);
        c.setTextLog(&log);
        c.setFontSize(12);
        c.setForeColor(Qt::black);
        c.print(30, 20, "MMM");
        EXPECT_GT(c.textWidth("MMM"), c.textWidth("M"));
        EXPECT_GT(c.textHeight("M"), 10);
    }
    // One print gives one entry; the measuring calls above add none.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].at, QPointF(30, 20));
    // Both start beyond the 120 x 60 picture, so if no dark pixel is found the upper bounds below
    // fail.
    int minX = 999, minY = 999;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) { minX = std::min(minX, x); minY = std::min(minY, y); }
    // The ink may start a few pixels in from the given corner, because glyphs have a side bearing
    // and space above the capitals, but never before it.
    EXPECT_GE(minX, 30);
    EXPECT_LE(minX, 33);
    EXPECT_GE(minY, 20);
    EXPECT_LE(minY, 24);
}

TEST(Canvas, AndBlendedPictureKeepsWhatWhiteCovers) {
    QImage img = whiteImage(20, 20);
    QImage pic(4, 4, QImage::Format_RGB32);
    pic.fill(Qt::white);
    pic.setPixelColor(0, 0, QColor(0, 0, 255));
    {
        Canvas c(&img);
        c.filledBox({0, 0}, {19, 19}, QColor(0, 255, 255));
        // The last argument asks for the AND blend. The 4 x 4 picture fills an 8 x 8 area, so its
        // one blue pixel covers 4 to 5 both ways and the rest is white.
        c.paintPicture(pic, QRectF(4, 4, 8, 8), true);
    }
    EXPECT_EQ(at(img, 4, 4), QColor(0, 0, 255));   // blue AND cyan
    EXPECT_EQ(at(img, 5, 5), QColor(0, 0, 255));   // stretched twice
    EXPECT_EQ(at(img, 8, 8), QColor(0, 255, 255)); // white leaves the surface
}

namespace {

// A widget that paints a chart the way windows do: its paintEvent only wraps
// itself in a Canvas and calls the drawing routine.
class PaintedWidget : public QWidget {
public:
    // Qt allows painting on a widget only during its paint event, so the canvas is a local that
    // ends with the call.
    void paintEvent(QPaintEvent*) override {
        Canvas c(this);
        c.clear(Qt::white);
        c.filledBox({10, 10}, {19, 19}, Qt::blue);
        c.setForeColor(Qt::black);
        c.print(30, 10, "Widget");
    }
};

}  // namespace

TEST(Canvas, DrawsTheSameOnAWidgetAndOnAPageThroughTheCallersPainter) {
    PaintedWidget w;
    w.resize(100, 50);
    // Grabbing renders the widget through paintEvent without showing a window.
    const QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.pixelColor(15, 15), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(25, 25), QColor(Qt::white));

    // A page-sized picture: the caller's painter, a 100 x 50 scale stretched
    // over a 400 x 200 region at (40, 20), at four times a screen's resolution
    // as a page's dots are finer than a screen's pixels.
    QImage page(500, 300, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(4 * 96 / 0.0254));
    page.setDotsPerMeterY(qRound(4 * 96 / 0.0254));
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        // The canvas borrows the painter and is declared after it, so it is destroyed first. The
        // stretch is 4: unit 10 falls at 40 dots and unit 19 ends at dot 79 from the region's
        // corner.
        Canvas c(painter, QRectF(40, 20, 400, 200), 100, 50);
        c.filledBox({10, 10}, {19, 19}, Qt::blue);
        c.setFontSize(10);
        const double width = c.textWidth("Page");
        EXPECT_GT(width, 20);
        EXPECT_LT(width, 35);  // measured in the scale's units, not the page's
        // Lands at page x 240, clear of the pixels probed below.
        c.paintPicture(QImage(4, 4, QImage::Format_RGB32), QRectF(50, 10, 10, 10), true);
    }
    EXPECT_EQ(page.pixelColor(40 + 40, 20 + 40), QColor(Qt::blue));
    EXPECT_EQ(page.pixelColor(40 + 79, 20 + 79), QColor(Qt::blue));
    EXPECT_EQ(page.pixelColor(40 + 80, 20 + 80), QColor(Qt::white));

    // A PDF page has no raster operations: the pointer-style blend still draws.
    QTemporaryDir dir;
    const QString file = dir.filePath("chart.pdf");
    {
        // Leaving the block destroys canvas, painter and writer in that order, which finishes the
        // file before its size is read.
        QPdfWriter pdf(file);
        QPainter painter(&pdf);
        Canvas c(painter, QRectF(0, 0, pdf.width(), pdf.height() / 2), 640, 240);
        c.box({10, 10}, {630, 230}, Qt::black);
        QImage pointer(30, 56, QImage::Format_RGB32);
        pointer.fill(Qt::white);
        c.paintPicture(pointer, QRectF(100, 100, 12, 22), true);
        c.print(20, 20, "Printed");
    }
    // Shows only that a page was written; its look is not checked.
    EXPECT_GT(QFileInfo(file).size(), 500);
}

TEST(Canvas, ArialIsDrawnWithItsMetricCompatibleStandIn) {
    EXPECT_EQ(charting::ResolveFontFace("Arial"), "Liberation Sans");
    EXPECT_EQ(charting::ResolveFontFace("arial"), "Liberation Sans");
    EXPECT_EQ(charting::ResolveFontFace("Symbol"), "Symbol");
    QFont font(charting::ResolveFontFace("Arial"));
    // QFontInfo reports the font really matched, so this needs Liberation Sans installed on the
    // machine running the test.
    EXPECT_EQ(QFontInfo(font).family(), "Liberation Sans");
    // Points become pixels at 96 dpi, rounded: 8 x 96 / 72 = 10.67 gives 11. The last entry, 0.27,
    // would round to 0 and is held at 1.
    const struct { double points; int pixels; } sizes[] = {{10, 13}, {12, 16}, {8, 11}, {5, 7}, {0.2, 1}};
    for (auto s : sizes) EXPECT_EQ(charting::FontPixelHeight(s.points), s.pixels) << s.points;
}
