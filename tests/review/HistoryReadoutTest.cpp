#include "tests/review/ReviewFixture.h"

#include "review/windows/MeasureList.h"
#include "review/windows/PictureBox.h"

#include <QLineEdit>
#include <QTest>

#include <functional>
#include <string>

namespace review_tests {
namespace {

// The trend graph's read-out keeps what it shows of the checked measures;
// whatever changes while the window stays open, a pointer move over a marker
// shows the measure as the file holds it then.
class HistoryReadout : public ReviewWindowTest {
protected:
    std::vector<int> ids;

    // Three sessions a day apart, one measure each (the best of its session),
    // IOPg 10, 11 and 12, its applanation curve peaking at its own sample,
    // on the History page with all three checked.
    void openOnHistory() {
        for (int i = 0; i < 3; ++i) {
            Reading r;
            r.session = QDateTime(QDate(2024, 3, 1 + i), QTime(9, 0, 0));
            r.best = true;
            r.iopg = 10 + i;
            r.meds = QStringLiteral("meds %1").arg(i);
            r.averages = {16.0 + i, 15.0 + i, 9.0, 9.0, 7.0, 17.0, 16.0, 9.0, 9.0, 7.0};
            r.applanation = bellSamples(100 + 80 * i, 700);
            ids.push_back(addReading(db, patient, r));
        }
        ASSERT_TRUE(open(patient));
        ASSERT_TRUE(selectTab(1));
        ASSERT_EQ(win().MarkerPositions().size(), 3u);
    }

    // Moves the pointer onto the marker of element i of the checked measures.
    void hover(std::size_t i) {
        const auto& m = win().MarkerPositions()[i];
        QTest::mouseMove(control<PictureBox>("picHistory"), QPoint(qRound(m.X), qRound(m.Y)));
    }

    std::vector<std::string> shown() {
        return {text("lblIOPG").toStdString(), control<QLineEdit>("txtAppointments(0)")->text().toStdString(),
                text("lblIopccValR").toStdString()};
    }
};

TEST_F(HistoryReadout, ShowsTheStoredValuesAfterEachChangeWhileOpen) {
    const struct {
        const char* change;
        std::function<void()> act;
        std::size_t marker;             // hovered after the change
        std::vector<std::string> expected;  // IOPg, first note, right eye's intelligent IOPcc average
    } cases[] = {
        {"values changed in the file",
         [this] {
             ASSERT_EQ(db.Execute("UPDATE Measures SET IOPG = 33.5, Meds = 'Timolol', IA_IOPCC = 21.5 "
                                    "WHERE MeasureID = ?",
                                    {ids[0]}),
                       0);
         },
         0, {"33.5", "Timolol", "21.5"}},
        {"measure deleted from the file: the one shown before stays",
         [this] {
             hover(1);
             ASSERT_EQ(db.Execute("DELETE FROM Measures WHERE MeasureID = ?", {ids[0]}), 0);
         },
         0, {"11.0", "meds 1", "17.0"}},
        {"note written through the window",
         [this] {
             prompts.answer(app::MsgResult::Yes);
             prompts.answerInput(QStringLiteral("Latanoprost"));
             ASSERT_TRUE(click("cmdEditAppointments(0)"));
         },
         2, {"12.0", "Latanoprost", "18.0"}},
        {"first row unchecked: the markers are the other two",
         [this] { ASSERT_TRUE(clickCheckBox(0)); },
         0, {"11.0", "meds 1", "17.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        ids.clear();
        ASSERT_EQ(db.Execute("DELETE FROM Measures"), 0);
        ASSERT_NO_FATAL_FAILURE(openOnHistory());
        for (std::size_t i : {0u, 1u, 2u}) hover(i);  // every read-out shown once before the change
        ASSERT_NO_FATAL_FAILURE(c.act());
        hover(c.marker == 0 ? 1 : 0);
        hover(c.marker);
        EXPECT_EQ(shown(), c.expected);
        window->close();
    }
}

// The trend graph keeps no curve of its measures: the small curve of the
// read-out is read for the measure under the pointer, each measure its own
// (their peaks lie ever further right).
TEST_F(HistoryReadout, TheSmallCurveIsTheHoveredMeasuresOwn) {
    ASSERT_NO_FATAL_FAILURE(openOnHistory());
    for (const auto& m : win().model().CheckedMeasures) EXPECT_TRUE(m.Applanation.isEmpty()) << m.MeasureID;
    const auto curve = [this] { return control<PictureBox>("picHistorySignal")->image(); };
    // The column of the curve's highest point: the topmost red pixel.
    const auto peakColumn = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 100 && c.blue() < 100) return x;
            }
        return -1;
    };
    std::vector<QImage> hovered;
    for (std::size_t i : {0u, 1u, 2u}) {
        hover(i);
        hovered.push_back(curve());
    }
    EXPECT_GT(peakColumn(hovered[0]), 0);
    EXPECT_LT(peakColumn(hovered[0]), peakColumn(hovered[1]));
    EXPECT_LT(peakColumn(hovered[1]), peakColumn(hovered[2]));
    hover(0);
    EXPECT_EQ(curve(), hovered[0]) << "read again after another measure";
}

}  // namespace
}  // namespace review_tests
