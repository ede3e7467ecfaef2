// The signal window's time title on the window's own picture: a quick
// session's windows on the practice computer's 1280 x 1024 screen.
#include "instrument/session/windows/frmViewSignal.h"
#include "tests/app/QuickSession.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/ChildProcess.h"

#include <QFontMetricsF>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>

namespace {

struct InkRows {
    int top = -1, bottom = -1;
    int height() const { return bottom - top + 1; }
};

bool dark(QRgb p) { return qRed(p) < 96 && qGreen(p) < 96 && qBlue(p) < 96; }

// The lowest run of rows that hold dark pixels between columns x0 and x1.
InkRows lowestInk(const QImage& image, int x0, int x1) {
    InkRows rows;
    for (int y = image.height() - 1; y >= 0; --y) {
        bool ink = false;
        for (int x = x0; x <= x1 && !ink; ++x) ink = dark(image.pixel(x, y));
        if (ink) {
            if (rows.bottom < 0) rows.bottom = y;
            rows.top = y;
        } else if (rows.bottom >= 0) {
            break;
        }
    }
    return rows;
}

// The title font on a picture of full size: "Arial" 12 points bold, 16 pixels
// at 96 dots an inch.
QFont titleFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

// "Time" printed alone with its box's top at row 0: where its ink lies in the box.
InkRows referenceInk() {
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(titleFont());
    p.setPen(Qt::black);
    p.drawText(QPointF(10, QFontMetricsF(titleFont(), &image).ascent()), QStringLiteral("Time"));
    p.end();
    return lowestInk(image, 0, image.width() - 1);
}

void expectWholeTitle(frmViewSignal* w, int number) {
    SCOPED_TRACE(number);
    EXPECT_EQ(w->size(), QSize(497, 466));
    const QImage& picture = w->findChild<SignalPicture*>("picGraph")->picture;
    ASSERT_EQ(picture.size(), QSize(489, 438));
    const int boxHeight = static_cast<int>(std::ceil(QFontMetricsF(titleFont(), &picture).height()));
    const InkRows reference = referenceInk();
    const int centre = picture.width() / 2;
    const InkRows title = lowestInk(picture, centre - 40, centre + 40);
    EXPECT_EQ(title.height(), reference.height()) << "the title's glyphs whole";
    const int boxTop = title.top - reference.top;
    EXPECT_GE(boxTop, 0);
    EXPECT_LE(boxTop + boxHeight, picture.height()) << "the title's box ends on the picture";
}

}  // namespace

// The title's ink, found on each window's picture, must be the whole word, and
// its line box (found from where the ink lies in a line of that font) must end
// on the picture.
TEST_F(QuickSessionTest, TheTimeTitleLiesWhollyInsideOneTwoAndFourSignalWindows) {
    if (!testing_support::IsTestRerun()) {
        const testing_support::RerunResult rerun = testing_support::RerunTestOnScreen({1280, 1024});
        EXPECT_EQ(rerun.status, 0) << rerun.output.toStdString();
        return;
    }
    main.showMaximized();
    sim.actAsFitInstrument(81, session_tests::readingRecord("R"), 60);
    quickMeasure();
    ASSERT_NE(main.measuringPanel(), nullptr);
    QCoreApplication::processEvents();
    // The window area of the maximised main window is 1276 x 933; beside the
    // panel of 282 each signal window is 497 x 466, its graph 489 x 438.
    ASSERT_EQ(main.mdiArea()->viewport()->size(), QSize(1276, 933));
    for (int count = 1; count <= 4; ++count) {
        ASSERT_TRUE(takeReading(count));
        QCoreApplication::processEvents();
        if (count == 3) continue;
        int number = 0;
        for (QMdiSubWindow* sub : main.mdiArea()->subWindowList(QMdiArea::CreationOrder))
            if (auto* w = qobject_cast<frmViewSignal*>(sub)) expectWholeTitle(w, ++number);
        EXPECT_EQ(number, count);
    }
    EXPECT_TRUE(main.close());
}
