/*
 * Drives the painted backdrop of an MDI window through its public calls and judges it by the paint
 * count and by pixels of its canvas image. Colours are 32-bit values with red in the low byte, and
 * settings gathered beforehand reach the canvas when a client is attached, on Refresh or through
 * auto-refresh. Tests that paint therefore attach a shown window first and read the canvas
 * afterwards.
 */
#include "app/MDIBackground.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QPalette>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The window owns the area once it is the central widget, so nothing deletes it here. Tests
// declare the client before the background, which is therefore destroyed first.
struct Client {
    QMainWindow window;
    QMdiArea* area = new QMdiArea;
    Client() {
        window.setCentralWidget(area);
        window.resize(400, 300);
        window.show();
        // Delivers the pending show and resize events, so that a background attached next meets a
        // laid-out area.
        QApplication::processEvents();
    }
};

QImage solid(int w, int h, QColor c) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

std::uint32_t rgb(int r, int g, int b) { return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16); }

}  // namespace

TEST(MDIBackground, GradientStepsDropTheirFractions) {
    // Each channel steps by 255 / 64 = 3.98, cut to 3, so the last of the 64 colours is 255 - 63 x
    // 3 = 66.
    const auto whiteToBlack = MDIBackground::GradientColors(64, 0xFFFFFF, 0x000000);
    ASSERT_EQ(whiteToBlack.size(), 64u);
    EXPECT_EQ(whiteToBlack.front(), 0xFFFFFFu);
    EXPECT_EQ(whiteToBlack[1], rgb(252, 252, 252));
    EXPECT_EQ(whiteToBlack.back(), rgb(66, 66, 66)) << "stops short of black";
    // Upwards the step is negative and truncates towards zero as well.
    const auto up = MDIBackground::GradientColors(64, rgb(0, 10, 100), rgb(200, 10, 0));
    // Red: (0 - 200) / 64 = -3.125 becomes -3, giving 3 and finally 189. Blue: 100 / 64 becomes 1,
    // giving 99 and finally 37. Equal greens stay at 10.
    EXPECT_EQ(up[1], rgb(3, 10, 99));
    EXPECT_EQ(up.back(), rgb(189, 10, 37));
}

TEST(MDIBackground, SystemColoursAreResolvedBeforeTheSteps) {
    const QColor workspace = QApplication::palette().color(QPalette::Dark);
    const std::uint32_t resolved = rgb(workspace.red(), workspace.green(), workspace.blue());
    EXPECT_EQ(MDIBackground::ResolveSystemColor(MDIBackground::AppWorkspaceColor), resolved);
    // A plain colour passes through unchanged.
    EXPECT_EQ(MDIBackground::ResolveSystemColor(0x123456), 0x123456u);
    EXPECT_EQ(MDIBackground::GradientColors(64, MDIBackground::AppWorkspaceColor, 0).front(), resolved);
}

TEST(MDIBackground, OnlyColoursZeroAndOneExist) {
    MDIBackground background;
    EXPECT_EQ(background.Color(0), MDIBackground::AppWorkspaceColor);
    background.setColor(1, 0xFF);
    EXPECT_EQ(background.Color(1), 0xFFu);
    background.setColor(2, 0xFF00);
    // Writing to an index outside 0 and 1 is ignored and reading it gives 0; neither stored colour
    // is disturbed.
    EXPECT_EQ(background.Color(2), 0u);
    EXPECT_EQ(background.Color(0), MDIBackground::AppWorkspaceColor);
}

TEST(MDIBackground, ChangesWaitForAutoRefreshWhichPaintsOnceWithAllOfThem) {
    Client client;
    MDIBackground background;
    background.setClient(&client.window);
    // Attaching may paint more than once, so later counts are compared with this one rather than
    // with fixed numbers.
    const int attached = background.paintCount();
    EXPECT_GE(attached, 1) << "attaching paints";
    background.setColor(0, 0x0000FF);
    background.setBackStyle(0);
    background.setGraphic(solid(10, 10, Qt::green));
    EXPECT_EQ(background.paintCount(), attached);
    background.setAutoRefresh(true);
    EXPECT_EQ(background.paintCount(), attached + 1);
    EXPECT_EQ(background.canvas().pixelColor(0, 0), QColor(Qt::red)) << "red in the low byte";
    background.setColor(0, 0x00FF00);
    // With auto-refresh on, a single setter paints at once.
    EXPECT_EQ(background.paintCount(), attached + 2);
}

TEST(MDIBackground, ResizesRepaintButNotWhileMinimised) {
    Client client;
    MDIBackground background;
    background.setClient(&client.window);
    client.window.resize(500, 350);
    QApplication::processEvents();
    const int afterResize = background.paintCount();
    EXPECT_GE(afterResize, 2);
    // The canvas covers the client area and the strips of the scroll bars.
    EXPECT_GT(background.canvas().width(), client.area->width());
    EXPECT_GT(background.canvas().height(), client.area->height());

    client.window.showMinimized();
    QApplication::processEvents();
    // Taken after the minimising events have settled, so only the resize below could raise it.
    const int minimised = background.paintCount();
    client.area->resize(200, 100);  // a resize arriving while minimised
    QApplication::processEvents();
    EXPECT_EQ(background.paintCount(), minimised);
    client.window.showNormal();
    QApplication::processEvents();
    EXPECT_GT(background.paintCount(), minimised) << "restoring repaints";
}

TEST(MDIBackground, PicturesCentredTiledAndStretched) {
    Client client;
    MDIBackground background;
    background.setColor(0, 0x000000);
    background.setClient(&client.window);
    // Nothing resizes the window after this, so the size holds for every picture below.
    const QSize canvas = background.canvas().size();

    // A picture larger than the canvas is centred with negative offsets and cut on all sides.
    QImage big = solid(canvas.width() + 40, canvas.height() + 20, Qt::black);
    // The offsets are -40 / 2 = -20 and -20 / 2 = -10, so picture pixel (20, 10) is drawn at (0,
    // 0).
    big.setPixelColor(20, 10, Qt::white);  // lands on the canvas' corner
    background.setGraphic(big);
    background.setGraphicPosition(MDIBackground::Centred);
    // Auto-refresh is off here, so the setters alone would leave the old canvas in place.
    background.Refresh();
    EXPECT_EQ(background.canvas().pixelColor(0, 0), QColor(Qt::white));

    // Tiles run from 0 to width / w (inclusive): the last column may run past the edge.
    QImage tile = solid(64, 64, Qt::blue);
    tile.setPixelColor(0, 0, Qt::white);
    background.setGraphic(tile);
    background.setGraphicPosition(MDIBackground::Tiled);
    background.Refresh();
    int starts = 0;
    for (int x = 0; x < canvas.width(); x += 64) starts += background.canvas().pixelColor(x, 0) == Qt::white;
    // Counts the tiles whose left edge is visible: a width of 400 has starts at 0 to 384, 400 / 64
    // + 1 = 7, while 384 has exactly 6.
    EXPECT_EQ(starts, canvas.width() / 64 + (canvas.width() % 64 ? 1 : 0));

    background.setGraphic(solid(2, 2, Qt::yellow));
    background.setGraphicPosition(MDIBackground::Stretched);
    background.Refresh();
    // A 2 x 2 picture reaches the far corner only if it is scaled in both directions.
    EXPECT_EQ(background.canvas().pixelColor(canvas.width() - 1, canvas.height() - 1), QColor(Qt::yellow));

    background.setGraphicPosition(7);
    background.Refresh();
    EXPECT_EQ(background.canvas().pixelColor(1, 1), QColor(Qt::black)) << "any other position: no picture";
}

TEST(MDIBackground, GradientHasSixtyFourBandsFromTopToBottom) {
    Client client;
    MDIBackground background;
    background.setColor(0, 0xFFFFFF);
    background.setColor(1, 0x000000);
    background.setBackStyle(1);
    // Attached last, so the attaching paint already uses both colours and the gradient style, and
    // no Refresh is needed.
    background.setClient(&client.window);
    const QImage& c = background.canvas();
    EXPECT_EQ(c.pixelColor(5, 0), QColor(255, 255, 255));
    EXPECT_EQ(c.pixelColor(5, c.height() - 1), QColor(66, 66, 66));
}
