// The review list used from the keyboard: the keys a person presses on it act
// as the mouse does, on the measure the screen shows.
#include "tests/review/ReviewFixture.h"

#include "review/windows/MeasureList.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>

#include <cmath>
#include <tuple>

#include <optional>

namespace review_tests {
namespace {

class ReviewListKeys : public ReviewWindowTest {
protected:
    // One measure a day, alternating eyes; the first is the best of its session.
    const std::vector<double> iopg{17.6, 15.5, 12.1, 19.3, 14.2};
    const std::vector<std::string> shownIopg{"17.6", "15.5", "12.1", "19.3", "14.2"};
    std::vector<int> ids;

    void SetUp() override {
        ReviewWindowTest::SetUp();
        for (size_t i = 0; i < iopg.size(); ++i) {
            Reading r;
            r.eye = i % 2 ? "L" : "R";
            r.session = QDateTime(QDate(2024, 3, 1 + int(i)), QTime(9, 0, 0));
            r.best = i == 0;
            r.iopg = iopg[i];
            ids.push_back(addReading(db, patient, r));
        }
        ASSERT_TRUE(open(patient));
    }
    MeasureList* list() { return control<MeasureList>("lvwMeasurements"); }
    std::string shown(const char* label) { return text(label).toStdString(); }
    std::vector<bool> only(int row) const {
        std::vector<bool> out(iopg.size(), false);
        out[size_t(row)] = true;
        return out;
    }
    std::vector<double> storedIopg() {
        std::vector<double> out;
        auto st = testing_db::rowsOf(db, "SELECT IOPG FROM Measures ORDER BY MeasureDate");
        for (; !st.isEOF(); st.MoveNext()) out.push_back(std::round(st.field("IOPG").toDouble() * 10) / 10);
        return out;
    }
};

// In the Waveform view a row reached by a key becomes the one checked, current
// and shown, as a click on it makes it; a key that reaches no other row changes nothing.
TEST_F(ReviewListKeys, AKeyThatReachesARowShowsItsMeasureAsAClickDoes) {
    const struct {
        int start;
        Qt::Key key;
        int reached;
    } cases[] = {{1, Qt::Key_Down, 2},   {1, Qt::Key_Up, 0},       {1, Qt::Key_Home, 0}, {1, Qt::Key_End, 4},
                 {1, Qt::Key_PageDown, 4}, {3, Qt::Key_PageUp, 0}, {0, Qt::Key_Up, 0},   {4, Qt::Key_Down, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        ASSERT_TRUE(clickRow(c.start));
        ASSERT_EQ(shown("lblIOPgSignal"), shownIopg[size_t(c.start)]);
        ASSERT_TRUE(testing_support::pressAsPerson(c.key));
        EXPECT_EQ(list()->currentRow(), c.reached);
        EXPECT_EQ(checks(), only(c.reached));
        EXPECT_EQ(shown("lblIOPgSignal"), shownIopg[size_t(c.reached)]);
        EXPECT_EQ(win().WaveformMeasureID(), ids[size_t(c.reached)]);
        EXPECT_FALSE(list()->isHighlighted(c.reached)) << "the list shows no selection of its own";
    }
}

// Click the first row (17.6), Down, Delete, Yes: the measure on the screen
// when Delete was pressed is the one that leaves the file.
TEST_F(ReviewListKeys, DeleteAfterAnArrowDeletesTheMeasureOnTheScreen) {
    ASSERT_TRUE(clickRow(0));
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Down));
    EXPECT_EQ(shown("lblIOPgSignal"), "15.5");
    prompts.answer(app::MsgResult::Yes);
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Delete));
    EXPECT_EQ(prompts.messages(), QStringList{"Are you sure you want to delete this measurement?"});
    EXPECT_EQ(storedIopg(), (std::vector<double>{17.6, 12.1, 19.3, 14.2}));
    EXPECT_EQ(win().model().rows.size(), 4u);
}

// Space on the current row goes through the check box's rules: it toggles the
// row on the History page, and meets the Overlay view's limit with its warning.
TEST_F(ReviewListKeys, SpaceChecksTheCurrentRowByTheCheckBoxRules) {
    ASSERT_TRUE(selectTab(1));
    ASSERT_TRUE(clickRow(2));  // every row was checked: the click takes row 2 out
    ASSERT_EQ(checks(), (std::vector<bool>{true, true, false, true, true}));
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Space));
    EXPECT_EQ(checks(), std::vector<bool>(5, true));
    EXPECT_EQ(shown("lblIOPG"), "12.1") << "the row checked again is shown";
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Space));
    EXPECT_EQ(checks(), (std::vector<bool>{true, true, false, true, true}));

    ASSERT_TRUE(selectTab(0));
    ASSERT_TRUE(chooseView(1));  // Overlay: the waveform measure (row 4) alone
    for (int row : {0, 1}) ASSERT_TRUE(clickCheckBox(row));
    ASSERT_TRUE(clickRow(2));
    ASSERT_EQ(overlay(), (std::vector<int>{ids[4], ids[0], ids[1], ids[2]}));
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Down));  // a click on row 3 would check a fifth
    EXPECT_TRUE(prompts.wasShown("You may select up to 4 measures."));
    EXPECT_EQ(list()->currentRow(), 2) << "the refused row does not become current";
    EXPECT_EQ(checks(), (std::vector<bool>{true, true, true, false, true}));
    prompts.clear();
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Space));  // row 2 out, room for row 3
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Down));
    EXPECT_EQ(checks(), (std::vector<bool>{true, true, false, true, true}));
    EXPECT_EQ(overlay(), (std::vector<int>{ids[4], ids[0], ids[1], ids[3]}));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// The Menu key and Shift+F10 open the Measure menu of the current row, at that
// row, with the deletes that row allows.
TEST_F(ReviewListKeys, TheMenuKeysOpenTheCurrentRowsMenuAtTheRow) {
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {{"Menu", Qt::Key_Menu, Qt::NoModifier}, {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier}};
    struct Seen {
        bool del, session, bsv;
        QPoint at;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [start, key, row] : {std::tuple{1, Qt::Key_Up, 0}, std::tuple{0, Qt::Key_Down, 1}}) {
            ASSERT_TRUE(clickRow(start));
            ASSERT_TRUE(testing_support::pressAsPerson(key));
            std::optional<Seen> seen;
            QTimer watch;  // reads the menu once it is up, and closes it
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    const auto actions = menu->actions();
                    seen = Seen{actions[0]->isEnabled(), actions[1]->isEnabled(), actions[2]->isEnabled(), menu->pos()};
                    menu->close();
                }
            });
            watch.start(10);
            ASSERT_TRUE(testing_support::pressAsPerson(c.key, c.modifiers));
            ASSERT_TRUE(seen.has_value()) << "no menu for row " << row;
            const bool bold = row == 0;
            EXPECT_EQ(seen->del, !bold) << row;
            EXPECT_EQ(seen->session, bold) << row;
            EXPECT_EQ(seen->bsv, bold) << row;
            const QRect rowOnScreen(list()->viewport()->mapToGlobal(list()->rowRect(row).topLeft()),
                                    list()->rowRect(row).size());
            EXPECT_TRUE(rowOnScreen.adjusted(0, 0, 0, 2).contains(seen->at)) << "the menu opens at the row";
        }
    }
}

}  // namespace
}  // namespace review_tests
