/*
 * These tests drive the review window's analysis view through a database reading, then check it by
 * the pixels of its pictures, its marker positions and its table values. Each test stores a
 * reading, opens the patient, enlarges the page's pictures and only then chooses view 1, so the
 * drawing happens at the enlarged size. Pixel checks reduce an image to its set of colours, which
 * shows whether something was drawn without fixing where. The marker positions found after drawing
 * also serve as the pointer positions for the read-out test.
 */
#include "tests/review/ReviewFixture.h"

#include "charting/ChartText.h"
#include "review/KeratoconusRows.h"
#include "review/windows/MeasureList.h"
#include "review/windows/PictureBox.h"
#include "widgets/frmPopup.h"

#include <QAction>
#include <QFile>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSet>

namespace review_tests {
namespace {

// The colours an image holds.
QSet<QRgb> coloursOf(const QImage& image) {
    QSet<QRgb> colours;
    // Forcing the alpha byte to 0xFF lets entries compare equal to QColor::rgb(), which is always
    // opaque.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y) | 0xFF000000u);
    return colours;
}

// True at the first match; an empty list of wanted colours gives false.
bool holdsAny(const QImage& image, std::initializer_list<QColor> wanted) {
    const QSet<QRgb> colours = coloursOf(image);
    for (const QColor& c : wanted)
        if (colours.contains(c.rgb())) return true;
    return false;
}

QColor barColour(int k) { return charting::ColourFromValue(review::ProbabilityBarColours[k]); }

class ReviewAnalysis : public ReviewWindowTest {
protected:
    PictureBox* picture(const char* name) { return control<PictureBox>(QString::fromLatin1(name)); }
    // The hidden page's pictures are too small to read at their placed size
    // (140 x 55 pixels); the drawing fits whatever size they have.
    void enlargeAnalysisPage() {
        for (const char* name : {"picKMI", "picKMP", "picDM", "picKCSignal"}) picture(name)->resize(480, 400);
    }
    // One bar colour is enough, so this tells a drawn chart from an undrawn one but not which bars
    // are there.
    bool anyBar() {
        return holdsAny(picture("picKMP")->image(),
                        {barColour(0), barColour(1), barColour(2), barColour(3), barColour(4)});
    }
    // A marker at exactly (0, 0) counts as not placed; one non-zero coordinate is enough to count
    // it.
    int placedMarkers() {
        int placed = 0;
        for (const auto& m : win().ParameterMarkers()) placed += m.X != 0 || m.Y != 0;
        return placed;
    }
    // The deviation read-out's text after the pointer moved to (x, y) over picDM.
    QLabel* moveOverDeviations(int x, int y) {
        QWidget* dm = picture("picDM");
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), dm->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers synchronously, so the label already reflects the move when it is
        // returned.
        QApplication::sendEvent(dm, &move);
        return control<QLabel>("lblPointRefLeft");
    }
};

TEST_F(ReviewAnalysis, TheOverlayViewDrawsTheSelectedMeasuresKeratoconusPage) {
    Reading r;
    r.ws = 8;
    r.crf = 9.6;
    addReading(db, patient, r);
    ASSERT_TRUE(open(patient));
    enlargeAnalysisPage();
    // This must come before chooseView, or the later check could pass on bars that were there from
    // the start.
    EXPECT_FALSE(anyBar()) << "nothing drawn before the overlay view";
    ASSERT_TRUE(chooseView(1));
    EXPECT_TRUE(anyBar()) << "the probability bars";
    EXPECT_EQ(placedMarkers(), charting::kWaveformParameterCount);
    const QSize dm = picture("picDM")->size();
    for (const auto& m : win().ParameterMarkers()) {
        EXPECT_GT(m.X, 0);
        EXPECT_LT(m.X, dm.width());
        EXPECT_GT(m.Y, 0);
        EXPECT_LT(m.Y, dm.height());
    }
    EXPECT_GT(coloursOf(picture("picKCSignal")->image()).size(), 2) << "the signal of the measure";
    EXPECT_EQ(win().ParameterTable()[27].Value, 8) << "WS row";
    // 9.6 has no exact binary form, hence the tolerant comparison; the 8 above is exact.
    EXPECT_FLOAT_EQ(win().ParameterTable()[2].Value, 9.6) << "CRF row";
}

TEST_F(ReviewAnalysis, TheDeviationReadOutNamesTheRowAndStaysInsideThePicture) {
    addReading(db, patient, Reading{});
    ASSERT_TRUE(open(patient));
    enlargeAnalysisPage();
    ASSERT_TRUE(chooseView(1));
    const auto& markers = win().ParameterMarkers();
    const int width = picture("picDM")->width();
    QStringList texts;
    for (const auto& m : markers) {
        QLabel* label = moveOverDeviations(m.X, m.Y);
        ASSERT_TRUE(label->isVisibleTo(&win())) << m.X << "," << m.Y;
        texts << label->text();
        // With a width of 480 and a label 100 wide, a marker at X 300 puts the label at 316 (480 >
        // 416). At X 400 the test fails (480 < 516), so the label ends at 384; the + 1 is there
        // because QRect::right() is x + width - 1.
        if (width > label->width() + m.X + 16) EXPECT_EQ(label->x(), m.X + 16) << "right of the pointer";
        else EXPECT_EQ(label->geometry().right() + 1, m.X - 16) << "left of the pointer at the right edge";
        EXPECT_EQ(label->y(), m.Y);
    }
    const auto& table = win().ParameterTable();
    // WS with one decimal; the first waveform value (0.500, row 4) with three.
    EXPECT_TRUE(texts.contains(QStringLiteral(" %1: 8.0 ").arg(table[27].Name))
                || texts.contains(QStringLiteral(" %1: 8.0 (Out of range)").arg(table[27].Name)))
        << texts.join("|").toStdString();
    // Only the start is matched, so a trailing note such as the out-of-range one does not matter.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) {
        return t.startsWith(QStringLiteral(" %1: 0.500 ").arg(table[4].Name));
    })) << texts.join("|").toStdString();
    // The rightmost marker's label cannot fit on its right.
    const auto right = std::max_element(markers.begin(), markers.end(),
                                        [](const auto& a, const auto& b) { return a.X < b.X; });
    QLabel* label = moveOverDeviations(right->X, right->Y);
    EXPECT_LE(label->geometry().right(), width);
    // The label was showing after the earlier moves, so this also checks that it is hidden again.
    EXPECT_FALSE(moveOverDeviations(1, 1)->isVisibleTo(&win())) << "away from every marker";
}

TEST_F(ReviewAnalysis, AnUnreadableRowLeavesFramesAndTheOverlayStillDraws) {
    const QVariant unreadable[] = {QStringLiteral("2"), QVariant(QMetaType(QMetaType::QString))};
    for (const QVariant& indexes : unreadable) {
        SCOPED_TRACE(indexes.isNull() ? "Null" : "\"2\"");
        // Clears the previous pass's reading so that the patient has only the unreadable one.
        ASSERT_EQ(db.Execute("DELETE FROM Measures"), 0);
        Reading r;
        r.indexes = indexes;
        addReading(db, patient, r);
        ASSERT_TRUE(open(patient));
        enlargeAnalysisPage();
        ASSERT_TRUE(chooseView(1));
        EXPECT_FALSE(anyBar());
        EXPECT_EQ(placedMarkers(), 0);
        EXPECT_TRUE(holdsAny(picture("picSignal")->image(), {charting::ColourFromValue(255)}))
            << "the overlay's first curve, red";
        EXPECT_GT(coloursOf(picture("picDM")->image()).size(), 1) << "the deviation chart's frame";
        // Each pass needs a window of its own, opened on the new row.
        window->close();
        window.reset();
    }
}

// The deviation chart's dotted levels are drawn in the chart colour, as the
// signal window draws its own, never in a grey of their own.
TEST_F(ReviewAnalysis, TheDeviationChartsGridIsDrawnInTheChartColour) {
    QFile prefs(user + "Preferences.ini");
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    // Red sits in the low byte: 255 + 204 * 256 + 153 * 65536 = 10079487.
    prefs.write("[Graphics Properties]\r\nGraphBackColor=10079487\r\n");  // RGB(255, 204, 153)
    // Closing flushes the buffered text, so the file is complete before the window opens.
    prefs.close();
    addReading(db, patient, Reading{});
    ASSERT_TRUE(open(patient));
    enlargeAnalysisPage();
    ASSERT_TRUE(chooseView(1));
    const QImage dm = picture("picDM")->image();
    // The scan below uses fixed pixel positions that hold only at this size.
    ASSERT_EQ(dm.size(), QSize(480, 400));
    // Inside the coloured bands (margins 20, 40, 20, 10; 43 columns of 10
    // pixels, the bands from column 5.5) only the grid shows the chart colour.
    int gridDots = 0;
    // The 43 columns fill 480 - 40 - 10 = 430 pixels, and the bands start at 40 + 55 = 95.
    // Scanning x from 100 to 460 and y from 25 to 375 keeps clear of the edges.
    for (int y = 25; y <= 375; ++y)
        for (int x = 100; x <= 460; ++x) gridDots += QColor(dm.pixel(x, y)) == QColor(255, 204, 153);
    EXPECT_GT(gridDots, 50);
    EXPECT_FALSE(holdsAny(dm, {QColor(192, 192, 192)}));
    EXPECT_FALSE(holdsAny(picture("picKMP")->image(), {QColor(192, 192, 192)}));
}

}  // namespace
}  // namespace review_tests
