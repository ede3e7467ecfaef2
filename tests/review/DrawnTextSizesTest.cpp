// The History page's small WS gauge prints its numbers at their point size on
// the screen, though its picture is drawn in twips.
#include "tests/review/HistoryGaugeText.h"
#include "tests/review/ReviewFixture.h"

#include "review/windows/PictureBox.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTest>

namespace review_tests {
namespace {

class HistoryGaugeText : public ReviewWindowTest {
protected:
    QImage shownGauge(const QString& fileName) {
        const QImage shot = control<PictureBox>("picHistorySignal")->grab().toImage();
        shot.save(QDir(testing_support::testOutputDir()).filePath(fileName));
        return shot;
    }
};

TEST_F(HistoryGaugeText, NumbersStandAtSevenPointsWithAndWithoutAMeasure) {
    Reading r;
    r.best = true;
    r.ws = 8;
    addReading(db, patient, r);
    ASSERT_TRUE(open(patient));
    ASSERT_TRUE(selectTab(1));
    ASSERT_EQ(win().MarkerPositions().size(), 1u);
    const auto& marker = win().MarkerPositions()[0];
    QTest::mouseMove(control<PictureBox>("picHistory"), QPoint(qRound(marker.X), qRound(marker.Y)));
    {
        SCOPED_TRACE("the measure under the pointer");
        ExpectGaugeNumbersAtSevenPoints(shownGauge("history-ws-gauge-measure.png"), true);
    }
    ASSERT_TRUE(click("opEye(0)"));  // an eye option empties the read-out
    SCOPED_TRACE("no measure");
    ExpectGaugeNumbersAtSevenPoints(shownGauge("history-ws-gauge-empty.png"), false);
}

}  // namespace
}  // namespace review_tests
