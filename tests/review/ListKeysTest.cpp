// The review list used from the keyboard: the keys a person presses on it act
// as the mouse does, on the measure the screen shows.
#include "tests/review/ReviewFixture.h"

#include "charting/ChartText.h"
#include "review/windows/MeasureList.h"
#include "review/windows/PictureBox.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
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
        ids = seed(patient);
        ASSERT_TRUE(open(patient));
    }
    std::vector<int> seed(int patientId) {
        std::vector<int> added;
        for (size_t i = 0; i < iopg.size(); ++i) {
            Reading r;
            r.eye = i % 2 ? "L" : "R";
            r.session = QDateTime(QDate(2024, 3, 1 + int(i)), QTime(9, 0, 0));
            r.best = i == 0;
            r.iopg = iopg[i];
            added.push_back(addReading(db, patientId, r));
        }
        return added;
    }
    // A window of its own for each case of a table: a new patient with the
    // five measures (now `ids`), the window active so that the keys go to it.
    bool openAnotherPatient(int& person) {
        window->close();
        person = testing_db::addPatient(db, QStringLiteral("Roe, Ann%1").arg(++others_));
        ids = seed(person);
        return open(person) && QTest::qWaitForWindowActive(window.get());
    }
    int others_ = 0;
    MeasureList* list() { return control<MeasureList>("lvwMeasurements"); }
    // The measures of the checked-measures cache, by their place in the five.
    std::vector<int> cached() const {
        std::vector<int> out;
        for (const auto& m : window->model().CheckedMeasures)
            out.push_back(int(std::find(ids.begin(), ids.end(), m.MeasureID) - ids.begin()));
        return out;
    }
    std::string shown(const char* label) { return text(label).toStdString(); }
    std::vector<bool> only(int row) const {
        std::vector<bool> out(iopg.size(), false);
        out[size_t(row)] = true;
        return out;
    }
    std::vector<double> storedIopg(std::optional<int> of = {}) {
        std::vector<double> out;
        auto st = testing_db::rowsOf(db, "SELECT IOPG FROM Measures WHERE PatientID = ? ORDER BY MeasureDate",
                                     {of.value_or(patient)});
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

// On the History page and the Overlay and Sequential views a row reached by a
// key toggles its check, as a click on it does, and becomes the current row.
TEST_F(ReviewListKeys, OutsideTheWaveformViewARowReachedByAKeyTogglesItsCheck) {
    const struct {
        const char* name;
        std::function<bool()> choose;
        std::vector<bool> before;  // after the click on row 1
    } views[] = {
        {"History", [this] { return selectTab(1); }, {true, false, true, true, true}},
        {"Sequential", [this] { return chooseView(2); }, {true, false, true, true, true}},
        {"Overlay", [this] { return chooseView(1); }, {false, true, false, false, true}},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        ASSERT_TRUE(v.choose());
        ASSERT_TRUE(clickRow(1));
        ASSERT_EQ(checks(), v.before);
        std::vector<bool> expected = v.before;
        for (const auto& [key, row] : {std::pair{Qt::Key_Down, 2}, std::pair{Qt::Key_Up, 1}}) {
            ASSERT_TRUE(testing_support::pressAsPerson(key));
            expected[size_t(row)] = !expected[size_t(row)];
            EXPECT_EQ(checks(), expected) << "reached row " << row;
            EXPECT_EQ(list()->currentRow(), row);
        }
        EXPECT_TRUE(prompts.messages().isEmpty());
        ASSERT_TRUE(selectTab(0));
        ASSERT_TRUE(chooseView(0));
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

// A right click shows the row it was made on, as a click does, before its menu
// comes up; a checked row stays checked. So the menu's Delete, or the Delete
// key once Esc has closed the menu, deletes the measure on the screen. Row 1
// (15.5) is shown first; the right click is on row 3 (19.3).
TEST_F(ReviewListKeys, ARightClickShowsItsRowSoDeleteTakesTheMeasureOnTheScreen) {
    using Steps = std::function<bool()>;
    const struct {
        const char* name;
        Steps showRow1;
        std::vector<bool> checksAtTheMenu;
        const char* valueLabel;
    } views[] = {
        {"Waveform", [this] { return clickRow(1); }, only(3), "lblIOPgSignal"},
        {"Overlay, row 3 checked",
         [this] { return chooseView(1) && clickCheckBox(3) && clickRow(1); },
         {false, true, false, true, true}, "lblIOPG"},
        {"Sequential",  // every row checked: a click on row 1 takes it out, a second puts it back
         [this] { return chooseView(2) && clickRow(1) && clickRow(1); },
         std::vector<bool>(5, true), "lblIOPG"},
        {"History, row 3 checked",
         [this] { return selectTab(1) && clickRow(1) && clickRow(1); },
         std::vector<bool>(5, true), "lblIOPG"},
        {"History, row 3 unchecked: the right click checks it, as a click does",
         [this] { return selectTab(1) && clickRow(3) && clickRow(1) && clickRow(1); },
         std::vector<bool>(5, true), "lblIOPG"},
    };
    const char* const ways[] = {"Esc, then the Delete key", "the menu's Delete"};
    for (const auto& v : views)
        for (const char* way : ways) {
            SCOPED_TRACE(std::string(v.name) + " / " + way);
            const bool byKey = way == ways[0];
            int person = 0;
            ASSERT_TRUE(openAnotherPatient(person)) << "the keys go to the new window";
            ASSERT_TRUE(v.showRow1());
            ASSERT_EQ(list()->currentRow(), 1);
            ASSERT_EQ(shown(v.valueLabel), "15.5");

            struct AtTheMenu {
                int current;
                std::string value;
                std::vector<bool> checks;
            };
            std::optional<AtTheMenu> seen;
            ASSERT_TRUE(rightClickRow(3, [&](QMenu* menu) {
                seen = AtTheMenu{list()->currentRow(), shown(v.valueLabel), checks()};
                prompts.answer(app::MsgResult::Yes);
                if (byKey) QTest::keyClick(menu, Qt::Key_Escape);
                else if (!testing_support::clickAsPerson(menu, menu->actionGeometry(menu->actions()[0]).center()))
                    menu->close();
            }));
            ASSERT_TRUE(seen.has_value()) << "no menu";
            EXPECT_EQ(seen->current, 3);
            EXPECT_EQ(seen->value, "19.3") << "the row the menu acts on is the one shown";
            EXPECT_EQ(seen->checks, v.checksAtTheMenu);
            std::string shownAtDelete = seen->value;
            if (byKey) {
                EXPECT_TRUE(prompts.messages().isEmpty()) << "Esc closed the menu: nothing deleted yet";
                shownAtDelete = shown(v.valueLabel);
                ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Delete));
            }
            EXPECT_EQ(prompts.messages(), QStringList{"Are you sure you want to delete this measurement?"});
            EXPECT_EQ(shownAtDelete, "19.3");
            EXPECT_EQ(storedIopg(person), (std::vector<double>{17.6, 15.5, 12.1, 14.2}));
            prompts.clear();
        }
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


// Row 1 (15.5) shown, Delete, Yes: the measure goes and with it every value
// shown of it; no row is current until the person reaches one. So Delete
// again, also once the focus has left the list and come back, asks nothing
// and deletes nothing, while the views keep drawing the measures still checked.
TEST_F(ReviewListKeys, AfterADeleteNoRowIsCurrentSoDeleteAgainDeletesNothing) {
    const struct {
        const char* name;
        std::function<bool()> showRow1;
        const char* valueLabel;
        std::vector<int> stillChecked;  // of the five, in the cache after the delete
    } views[] = {
        {"Waveform", [this] { return clickRow(1); }, "lblIOPgSignal", {}},
        {"Overlay, row 3 checked too", [this] { return chooseView(1) && clickCheckBox(3) && clickRow(1); },
         "lblIOPG", {3, 4}},
        {"Sequential", [this] { return chooseView(2) && clickRow(1) && clickRow(1); }, "lblIOPG", {0, 2, 3, 4}},
        {"History", [this] { return selectTab(1) && clickRow(1) && clickRow(1); }, "lblIOPG", {0, 2, 3, 4}},
    };
    const std::string question = "Are you sure you want to delete this measurement?";
    const std::vector<double> left{17.6, 12.1, 19.3, 14.2};
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        int person = 0;
        ASSERT_TRUE(openAnotherPatient(person));
        ASSERT_TRUE(v.showRow1());
        ASSERT_EQ(shown(v.valueLabel), "15.5");
        prompts.clear();
        prompts.answer(app::MsgResult::Yes);
        ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Delete));
        ASSERT_EQ(prompts.messages().join(" | ").toStdString(), question);
        ASSERT_EQ(storedIopg(person), left);
        EXPECT_EQ(list()->currentRow(), -1);
        EXPECT_EQ(shown(v.valueLabel), "");
        EXPECT_EQ(cached(), v.stillChecked) << "the views draw what is checked";

        prompts.answer(app::MsgResult::Yes);
        ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Delete));
        EXPECT_EQ(prompts.messages().join(" | ").toStdString(), question) << "no row: no question";
        QHeaderView* header = list()->header();
        const QPoint eyeColumn(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
        for (const bool sorted : {false, true}) {
            SCOPED_TRACE(sorted ? "the rows sorted by a click on Eye, the focus back" : "the focus back");
            if (sorted) {
                ASSERT_TRUE(testing_support::clickAsPerson(header->viewport(), eyeColumn));
            }
            ASSERT_TRUE(testing_support::tabTo("cmdClose"));
            ASSERT_TRUE(testing_support::tabTo("lvwMeasurements"));
            ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Delete));
            EXPECT_EQ(prompts.messages().join(" | ").toStdString(), question) << "still no row";
            EXPECT_EQ(storedIopg(person), left);
            EXPECT_EQ(list()->currentRow(), -1);
        }
        prompts.clear();
    }
}

// After a delete the keys go on from where the deleted row was: Down reaches
// the row that took its place, Up the row above it; Home and End the ends.
TEST_F(ReviewListKeys, AfterADeleteTheKeysStartAtTheDeletedRowsPlace) {
    const struct {
        int deleted;
        Qt::Key key;
        int reached;
        const char* value;
    } cases[] = {{1, Qt::Key_Down, 1, "12.1"}, {1, Qt::Key_Up, 0, "17.6"}, {4, Qt::Key_Down, 3, "19.3"},
                 {4, Qt::Key_Up, 3, "19.3"},   {2, Qt::Key_End, 3, "14.2"}, {2, Qt::Key_Home, 0, "17.6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.deleted) + " " + QKeySequence(c.key).toString().toStdString());
        int person = 0;
        ASSERT_TRUE(openAnotherPatient(person));
        ASSERT_TRUE(clickRow(c.deleted));
        prompts.answer(app::MsgResult::Yes);
        ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Delete));
        ASSERT_EQ(win().model().rows.size(), 4u);
        ASSERT_TRUE(testing_support::pressAsPerson(c.key));
        EXPECT_EQ(list()->currentRow(), c.reached);
        EXPECT_EQ(shown("lblIOPgSignal"), c.value);
        EXPECT_EQ(checks(), (std::vector<bool>{c.reached == 0, c.reached == 1, c.reached == 2, c.reached == 3}));
    }
}

// The trend graph is drawn again without the deleted measure's marker.
TEST_F(ReviewListKeys, ADeleteOnTheHistoryPageTakesItsMarkerOffTheTrend) {
    ASSERT_TRUE(selectTab(1));
    ASSERT_TRUE(clickRow(1) && clickRow(1));  // every row checked, row 1 (a left eye) shown
    ASSERT_EQ(win().MarkerPositions().size(), 5u);
    const auto marker = win().MarkerPositions()[1];
    const QColor leftEye = charting::ColourFromValue(255);
    const auto leftEyePixels = [&] {
        const QImage image = control<PictureBox>("picHistory")->image();
        int n = 0;
        for (int dx = -5; dx <= 5; ++dx)
            for (int dy = -5; dy <= 5; ++dy)
                n += image.pixelColor(qRound(marker.X) + dx, qRound(marker.Y) + dy) == leftEye;
        return n;
    };
    ASSERT_GT(leftEyePixels(), 0) << "the marker of row 1 is drawn";
    prompts.answer(app::MsgResult::Yes);
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Delete));
    ASSERT_EQ(storedIopg(), (std::vector<double>{17.6, 12.1, 19.3, 14.2}));
    EXPECT_EQ(win().MarkerPositions().size(), 4u);
    EXPECT_EQ(leftEyePixels(), 0);
}
// The measure the Waveform view showed, deleted on the History page: back on
// the Results page the view shows the newest measure, as it does when no
// measure was shown there before.
TEST_F(ReviewListKeys, TheWaveformViewsMeasureDeletedElsewhereGivesWayToTheNewest) {
    ASSERT_TRUE(clickRow(1));
    ASSERT_TRUE(selectTab(1));
    ASSERT_EQ(shown("lblIOPG"), "15.5");
    prompts.answer(app::MsgResult::Yes);
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Delete));
    ASSERT_EQ(storedIopg(), (std::vector<double>{17.6, 12.1, 19.3, 14.2}));
    ASSERT_TRUE(selectTab(0));
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(list()->currentRow(), 3);
    EXPECT_EQ(shown("lblIOPgSignal"), "14.2");
}

}  // namespace
}  // namespace review_tests
