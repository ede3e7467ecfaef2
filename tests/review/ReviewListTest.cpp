/*
 * Checks the measure list of the review window and what follows from it: check marks, popup menu,
 * status bar, history markers and scale. Each test stores readings, opens the window on a patient
 * and then acts through the mouse helpers of the fixture. Expectations are read mostly from the
 * model, so row numbers count from 0 in date order. What a click does depends on the current tab
 * and view, so tests select those before pressing. The newest measure is the one checked when the
 * window opens, which several tests build on.
 */
#include "tests/review/ReviewFixture.h"

#include "core/LocaleFormats.h"
#include "review/windows/MeasureList.h"
#include "review/windows/PictureBox.h"
#include "review/windows/Shape.h"
#include "tests/support/PersonClick.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace review_tests {
namespace {

// Readings must be seeded before open, which is when the window loads them. As the dates rise with
// i, ids[i] is the measure in row i and its IOPg is 10 + i.
class ReviewList : public ReviewWindowTest {
protected:
    std::vector<int> ids;
    // Five measures a day apart, alternating eyes; the first is the best of its session.
    void seed(int count = 5) {
        for (int i = 0; i < count; ++i) {
            Reading r;
            r.eye = i % 2 ? "L" : "R";
            r.session = QDateTime(QDate(2024, 3, 1 + i), QTime(9, 0, 0));
            r.best = i == 0;
            r.iopg = 10 + i;
            ids.push_back(addReading(db, patient, r));
        }
    }
};

// The left reading is stored first and so has the lower id, which shows that the eye and not the
// id settles a tie in time. The last row counts as the newest and is the one checked and drawn.
TEST_F(ReviewList, LoadsInDateOrderWithBoldBestAndTheNewestChecked) {
    Reading left;  // the same second as the right one: right comes first
    left.eye = "L";
    left.best = true;
    const int l = addReading(db, patient, left);
    Reading right;
    const int r = addReading(db, patient, right);
    ASSERT_TRUE(open(patient));
    const auto& rows = win().model().rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].MeasureID, r);
    EXPECT_EQ(rows[1].MeasureID, l);
    auto* list = control<MeasureList>("lvwMeasurements");
    EXPECT_FALSE(list->rowBold(0));
    EXPECT_TRUE(list->rowBold(1));
    EXPECT_EQ(checks(), (std::vector<bool>{false, true}));
    EXPECT_EQ(win().WaveformMeasureID(), l);
}

// What each row shows: the number, the date with a two-digit year and the
// time without seconds, the eye; bold for the best, the check, the key.
TEST_F(ReviewList, EachRowShowsItsNumberDateAndEyeInTheUsersFormat) {
    // Fixing the format keeps the expected texts independent of the machine's own regional
    // settings.
    app::setLocaleSource([] { return app::LocaleSettings{}; });  // month first, 12-hour clock
    Reading morning;
    morning.number = 3;
    morning.session = QDateTime(QDate(2024, 3, 5), QTime(9, 5, 30));
    const int first = addReading(db, patient, morning);
    Reading evening;
    evening.eye = "L";
    evening.number = 12;
    evening.best = true;
    evening.session = QDateTime(QDate(2025, 11, 23), QTime(21, 40, 0));
    const int second = addReading(db, patient, evening);
    ASSERT_TRUE(open(patient));
    const QAbstractItemModel* shown = control<MeasureList>("lvwMeasurements")->model();
    // The source is put back before the row count assertion, whose early return would skip it. The
    // cells are read only afterwards, so their text must not depend on the source in force at that
    // moment.
    app::resetLocaleSource();
    const auto cell = [&](int row, int column, int role) { return shown->data(shown->index(row, column), role); };
    const struct {
        int row;
        const char* number;
        const char* date;
        const char* eye;
        bool bold;
        Qt::CheckState check;
        int measure;
    } cases[] = {
        {0, "3", "3/5/24 9:05 AM", "R", false, Qt::Unchecked, first},
        {1, "12", "11/23/25 9:40 PM", "L", true, Qt::Checked, second},
    };
    ASSERT_EQ(shown->rowCount(), 2);
    EXPECT_EQ(shown->headerData(1, Qt::Horizontal).toString(), "Measure Date");
    for (const auto& c : cases) {
        EXPECT_EQ(cell(c.row, 0, Qt::DisplayRole).toString(), c.number);
        EXPECT_EQ(cell(c.row, 1, Qt::DisplayRole).toString(), c.date);
        EXPECT_EQ(cell(c.row, 2, Qt::DisplayRole).toString(), c.eye);
        // The best measure is bold across the whole row, so all three columns are asked for their
        // font.
        for (int column : {0, 1, 2})
            EXPECT_EQ(cell(c.row, column, Qt::FontRole).value<QFont>().bold(), c.bold) << c.row << column;
        EXPECT_EQ(cell(c.row, 0, Qt::CheckStateRole).value<Qt::CheckState>(), c.check) << c.row;
        EXPECT_EQ(cell(c.row, 0, Qt::UserRole).toInt(), c.measure);
    }
}

TEST_F(ReviewList, NoMeasuresGivesFalse) { EXPECT_FALSE(open(patient)); }

// The window opens with row 4 checked, so ticking row 1 must also clear row 4: this view keeps a
// single checked measure. A row click must not toggle, which is why row 2 is clicked twice.
TEST_F(ReviewList, CheckBoxAndRowClicksInTheWaveformView) {
    seed();
    ASSERT_TRUE(open(patient));
    ASSERT_TRUE(clickCheckBox(1));
    EXPECT_EQ(checks(), (std::vector<bool>{false, true, false, false, false}));
    ASSERT_TRUE(clickRow(2));  // a click anywhere on a row makes it the only checked row
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, true, false, false}));
    ASSERT_TRUE(clickRow(2));  // also when it was checked before
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(win().WaveformMeasureID(), ids[2]);
    const auto& shown = win().model().rows[2];
    EXPECT_EQ(status.panels[3], MeasureList::dateText(shown.MeasureDate)) << "the status bar follows the row";
    EXPECT_EQ(status.panels[4], shown.Eye);
    // Highlighting goes with the pointer resting on a history marker, as ReadOutUnderThePointer
    // shows, and not with a click.
    EXPECT_FALSE(control<MeasureList>("lvwMeasurements")->isHighlighted(2));
}

// On the History tab all rows start checked, and a click on the row or on its box flips just that
// row. The overlay does not take over those checks: it starts from the waveform measure, ids[4],
// and adds the others in the order they are ticked.
TEST_F(ReviewList, HistoryClicksToggleAndOverlayRefusesAFifth) {
    seed();
    ASSERT_TRUE(open(patient));
    ASSERT_TRUE(selectTab(1));
    EXPECT_EQ(checks(), std::vector<bool>(5, true));
    ASSERT_TRUE(clickRow(0));
    ASSERT_TRUE(clickCheckBox(1));
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, true, true, true}));
    ASSERT_TRUE(selectTab(0));
    ASSERT_TRUE(chooseView(1));  // Overlay: the waveform measure alone
    for (int row : {0, 1, 2}) ASSERT_TRUE(clickCheckBox(row));
    EXPECT_EQ(overlay(), (std::vector<int>{ids[4], ids[0], ids[1], ids[2]}));
    // A fifth measure brings the message, and both its check and the overlay list must be as they
    // were before the click.
    ASSERT_TRUE(clickCheckBox(3));
    EXPECT_TRUE(prompts.wasShown("You may select up to 4 measures."));
    EXPECT_FALSE(checks()[3]);
    EXPECT_EQ(overlay(), (std::vector<int>{ids[4], ids[0], ids[1], ids[2]}));
    EXPECT_EQ(win().model().CheckedMeasures.size(), 4u);
}

// All eleven readings are of the right eye, one day apart. The view checks the newest ten, leaving
// row 0 out, and ticking that row would make eleven for one eye, so it is refused.
TEST_F(ReviewList, SequentialTakesTenPerEye) {
    for (int i = 0; i < 11; ++i) {
        Reading r;
        r.session = QDateTime(QDate(2024, 1, 1 + i), QTime(9, 0, 0));
        addReading(db, patient, r);
    }
    ASSERT_TRUE(open(patient));
    ASSERT_TRUE(chooseView(2));
    EXPECT_EQ(win().model().checkedCount(), 10);
    EXPECT_FALSE(checks()[0]);
    ASSERT_TRUE(clickCheckBox(0));
    EXPECT_TRUE(prompts.wasShown("You may select up to 10 measurements per eye."));
    EXPECT_FALSE(checks()[0]);
}

// Row 0 is the best of its session and row 1 is not. Deleting is offered only for the plain row,
// the two other items only for the best one, and a read-only group switches off all three even for
// a best measure.
TEST_F(ReviewList, PopupItemsFollowBoldRowsAndReadOnlyGroups) {
    seed(2);
    const int archived = addGroupPatient(db, "Old, Ann", true);
    Reading best;
    best.best = true;
    addReading(db, archived, best);
    struct Seen { bool del, session, bsv; };
    // False when a person could not press the row (the test has failed).
    auto rightClick = [&](int row, Seen& seen) {
        QObject pending;  // a refused press leaves no timer behind to write into seen
        // The zero timer is set before the press because the menu runs its own loop inside it.
        // That loop fires the timer, which notes the states of the items and closes the menu so
        // that the press can return.
        QTimer::singleShot(0, &pending, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                const auto actions = menu->actions();
                seen = {actions[0]->isEnabled(), actions[1]->isEnabled(), actions[2]->isEnabled()};
                menu->close();
            }
        });
        auto* list = control<MeasureList>("lvwMeasurements");
        return testing_support::clickAsPerson(list->viewport(), list->rowRect(row).center(), Qt::RightButton);
    };
    ASSERT_TRUE(open(patient));
    Seen bold{}, plain{}, locked{};
    ASSERT_TRUE(rightClick(0, bold));
    ASSERT_TRUE(rightClick(1, plain));
    EXPECT_TRUE(!bold.del && bold.session && bold.bsv);
    EXPECT_TRUE(plain.del && !plain.session && !plain.bsv);
    window->close();
    ASSERT_TRUE(open(archived));
    ASSERT_TRUE(rightClick(0, locked));
    EXPECT_TRUE(!locked.del && !locked.session && !locked.bsv);
    // The key is a second way to delete and must obey the same lock as the menu item.
    QTest::keyClick(control<MeasureList>("lvwMeasurements"), Qt::Key_Delete);
    EXPECT_TRUE(prompts.messages().isEmpty());  // no question: nothing can be deleted
}

// Another program deletes a measure while the window lists it: a click on its
// row shows nothing of it, and nothing is left of the measure shown before
// (its values, notes, session averages and session colour), nor a note
// button to write notes to a measure that is not stored.
TEST_F(ReviewList, AClickOnAMeasureDeletedMeanwhileShowsNothingOfTheOneBefore) {
    Reading before;
    before.best = true;
    before.iopcc = 16.5;
    before.meds = "Timolol";
    before.notes1 = "dry eye";
    before.averages = {16.5, 14, 10, 10, 8, 16.5, 14, 10, 10, 8};
    addReading(db, patient, before);
    Reading gone;
    gone.session = before.session.addDays(1);
    const int goneId = addReading(db, patient, gone);
    const QString path = folder.file("vtn.mdb");
    // The database is opened again in shared mode so that the second connection below can delete
    // from the same file.
    db.Close();
    ASSERT_EQ(db.open(path, db::OpenMode::Shared, QString()), 0);
    ASSERT_TRUE(open(patient));
    auto* list = control<MeasureList>("lvwMeasurements");
    // Gathers seven texts: three values, two note fields, the row's colour and the state of the
    // note button. A missing colour or a disabled button gives an empty string, so a cleared
    // window reads as seven empty ones.
    const auto shown = [&] {
        QStringList out;
        for (const char* label : {"lblIOPCCSignal", "lblIOPgSignal", "lblIopccValR"}) out << text(label);
        for (int i : {0, 2}) out << control<QLineEdit>(QString("txtAppointments(%1)").arg(i))->text();
        out << (list->rowBlue(0) ? "blue" : "") << (control<QPushButton>("cmdEditAppointments(0)")->isEnabled() ? "notes" : "");
        return out;
    };
    // The window opens on the newer measure, the one to be deleted, so the older one is clicked
    // first. The check that follows proves the fields were filled, without which finding them
    // empty later would mean nothing.
    ASSERT_TRUE(clickRow(0));
    ASSERT_EQ(shown(), QStringList({"16.5", "14.0", "16.5", "Timolol", "dry eye", "blue", "notes"}));

    db::Database other;
    ASSERT_EQ(other.open(path, db::OpenMode::Shared, QString()), 0);
    ASSERT_EQ(other.Execute("DELETE FROM Measures WHERE MeasureID = ?", {goneId}), 0);
    other.Close();
    // Messages from before are dropped, so the last check speaks only for the click on the deleted
    // row.
    prompts.clear();
    ASSERT_TRUE(clickRow(1));
    EXPECT_EQ(shown(), QStringList({"", "", "", "", "", "", ""}));
    EXPECT_TRUE(prompts.messages().isEmpty()) << "no read failed";
}

// Moves the pointer around a single marker: 4 pixels away counts as a miss and 3 as a hit. On a
// hit the row becomes current and highlighted and its values appear, but its check stays as it is.
TEST_F(ReviewList, ReadOutUnderThePointer) {
    seed(1);
    ASSERT_TRUE(open(patient));
    ASSERT_TRUE(selectTab(1));
    const auto markers = win().MarkerPositions();
    ASSERT_EQ(markers.size(), 1u);
    auto* chart = control<PictureBox>("picHistory");
    const QPoint first(qRound(markers[0].X), qRound(markers[0].Y));
    // Four whole pixels away from the marker's unrounded centre, on the side the rounding keeps it.
    const int away = markers[0].Y - first.y() <= 0 ? 4 : -4;
    QTest::mouseMove(chart, first + QPoint(0, away));
    EXPECT_FALSE(win().HoverShown());
    EXPECT_EQ(chart->cursor().shape(), Qt::CrossCursor);
    QTest::mouseMove(chart, first + QPoint(0, 3));
    EXPECT_TRUE(win().HoverShown());
    EXPECT_EQ(chart->cursor().shape(), Qt::PointingHandCursor);
    auto* list = control<MeasureList>("lvwMeasurements");
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(list->isHighlighted(0));
    EXPECT_EQ(text("lblIOPG"), "10.0");
    const std::vector<bool> before = checks();
    // Pressing on the marker ends the read-out and must not toggle the measure.
    QTest::mousePress(chart, Qt::LeftButton, {}, first);
    EXPECT_FALSE(win().HoverShown());
    EXPECT_EQ(checks(), before);
}

TEST_F(ReviewList, TwoMarkersOnOneSpotShowTheLater) {
    for (int i = 0; i < 2; ++i) {
        Reading r;  // same day, same IOPg: one spot
        r.session = QDateTime(QDate(2024, 3, 1), QTime(9, i, 0));
        addReading(db, patient, r);
    }
    ASSERT_TRUE(open(patient));
    ASSERT_TRUE(selectTab(1));
    const auto markers = win().MarkerPositions();
    ASSERT_EQ(markers.size(), 2u);
    // The pointer is placed by the first marker, yet row 1 must answer, because the later of two
    // covering markers wins.
    QTest::mouseMove(control<PictureBox>("picHistory"), QPoint(qRound(markers[0].X), qRound(markers[0].Y)));
    EXPECT_EQ(control<MeasureList>("lvwMeasurements")->currentRow(), 1);
}

// All rows are checked on this tab, so the first click on row 0 clears it and the second one
// checks it again and brings up the marker.
TEST_F(ReviewList, SelectionMarkerShrinksAndHides) {
    seed(2);
    ASSERT_TRUE(open(patient));
    ASSERT_TRUE(selectTab(1));
    ASSERT_TRUE(clickRow(0));
    ASSERT_TRUE(clickRow(0));  // checked again: shown with its marker
    auto* marker = control<Shape>("shpSelection");
    ASSERT_TRUE(marker->isVisible());
    EXPECT_EQ(marker->width(), 100);
    // Ticks are fired by hand, so a busy machine cannot make the test late.
    auto* timer = win().findChild<QTimer*>("tmrSelection");
    ASSERT_TRUE(timer->isActive());
    // A direct connection runs the slots before the call returns, so the marker's size can be read
    // straight after a tick.
    const auto tick = [timer] { QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection); };
    tick();
    EXPECT_LT(marker->width(), 100);
    // The limit of 100 ticks makes a marker that does not hide fail the test instead of hanging
    // it.
    for (int i = 0; i < 100 && marker->isVisible(); ++i) tick();
    EXPECT_FALSE(marker->isVisible());
    EXPECT_FALSE(timer->isActive());
    // The first run ended with the marker hidden and the timer stopped, so size, visibility and
    // timer are all set again by hand for this edge case.
    marker->setGeometry(0, 0, 19, 19);
    marker->show();
    timer->start();
    tick();
    EXPECT_FALSE(marker->isVisible());  // 19 hides at the first tick
}

// 72.4 lies above the default top of 60, so the note shows and the button is enabled. The fitted
// scale ends at 73, the next whole number, and is ready before the button puts it to use.
TEST_F(ReviewList, SizeScaleButtonTogglesTheFittedScale) {
    Reading high;
    high.iopg = 72.4;
    addReading(db, patient, high);
    Reading low;
    low.session = low.session.addDays(5);
    addReading(db, patient, low);
    ASSERT_TRUE(open(patient));
    ASSERT_TRUE(selectTab(1));
    auto* button = control<QPushButton>("cmdSizeScale");
    auto* note = control<QLabel>("lblOutScale");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(win().fittedScale().YMax, 73);
    EXPECT_EQ(win().fittedScale().YStep, 2);
    ASSERT_TRUE(click("cmdSizeScale"));
    EXPECT_TRUE(win().AutoScale());
    EXPECT_EQ(win().scales().YMax, 73);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(note->isHidden());
    // Row 1 is the low reading, so the high one stays checked and out of range. The default scale
    // returns because a check changed, not because the values now fit.
    ASSERT_TRUE(clickCheckBox(1));  // a check change brings the default scale back
    EXPECT_FALSE(win().AutoScale());
    EXPECT_EQ(win().scales().YMax, 60);
}

}  // namespace
}  // namespace review_tests
