// The review window used from the keyboard beyond its list of measures: the
// days of a diurnal trend, the folding panels and the two pages.
#include "tests/review/ReviewFixture.h"

#include "review/windows/MeasureList.h"
#include "review/windows/TitleBar.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"
#include "input/FocusedButtonEnter.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QListWidget>
#include <QMdiArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace review_tests {
namespace {

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = {};
};

std::string keyText(const Key& k) {
    return QKeySequence(k.key | k.modifiers).toString().toStdString();
}

// Two days of eight measures each (four of each eye), the second day the
// newest: rows 0 to 7 are the first day, rows 8 to 15 the second.
class ReviewWindowKeys : public ReviewWindowTest {
protected:
    static constexpr int kRowsPerDay = 8;
    const QDate days[2] = {QDate(2024, 3, 4), QDate(2024, 3, 6)};

    void SetUp() override {
        ReviewWindowTest::SetUp();
        seed(patient);
    }
    void TearDown() override {
        ReviewWindowTest::TearDown();
        area.reset();
    }
    void seed(int patientId) {
        for (const QDate& day : days)
            for (int i = 0; i < kRowsPerDay; ++i) {
                Reading r;
                r.eye = i < kRowsPerDay / 2 ? "R" : "L";
                r.number = i % (kRowsPerDay / 2) + 1;
                r.session = QDateTime(day, QTime(9, 0, 0));
                r.measured = r.session.addSecs(60 * i);
                addReading(db, patientId, r);
            }
    }
    // A window of its own, for a new patient with the same measures, the keys
    // going to it; inside a window area of its own when inArea.
    [[nodiscard]] bool openFresh(bool inArea = false) {
        if (window) window->close();
        window.reset();
        area.reset();
        const int person = testing_db::addPatient(db, QStringLiteral("Roe, Ann%1").arg(++others_));
        seed(person);
        if (!inArea) return open(person) && QTest::qWaitForWindowActive(window.get());
        area = std::make_unique<QMdiArea>();
        area->resize(1280, 900);
        area->show();
        return open(person, area.get()) && QTest::qWaitForWindowActive(area.get());
    }
    // The rows of the days given checked, the others not.
    std::vector<bool> rowsOfDays(const std::set<int>& chosen) const {
        std::vector<bool> out;
        for (int day = 0; day < 2; ++day) out.insert(out.end(), kRowsPerDay, chosen.count(day) > 0);
        return out;
    }
    // The measures the trend draws (and a printout prints): checked rows read.
    size_t plotted() const { return window->model().CheckedMeasures.size(); }
    std::set<int> chosenDays() {
        std::set<int> out;
        auto* list = control<QListWidget>("lstDates");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected()) out.insert(i);
        return out;
    }
    // The History page, its options unfolded and "Diurnal" chosen with the
    // keys on the time list: the program lists the days and chooses the first.
    [[nodiscard]] bool chooseDiurnal() {
        if (!selectTab(1) || !unfoldPanelOf(control<QWidget>("cboTime"))) return false;
        if (!testing_support::tabTo("cboTime") || !testing_support::pressAsPerson(Qt::Key_Down)) return false;
        return control<QListWidget>("lstDates")->count() == 2;
    }
    [[nodiscard]] bool clickDay(int day) {
        auto* list = control<QListWidget>("lstDates");
        return testing_support::clickAsPerson(list->viewport(), list->visualItemRect(list->item(day)).center());
    }
    TitleBar* bar(const char* name) { return control<TitleBar>(name); }
    QWidget* foldButtonOf(const char* panel) { return bar(panel)->findChild<QWidget*>("cmdExpand"); }

    std::unique_ptr<QMdiArea> area;
    int others_ = 0;
};

// What the days list shows chosen is what the trend plots, however the person
// chose: a key that moves along the list or chooses or clears a day checks
// the rows of the days then chosen, as a click on the list does, and "Select
// all dates" follows. "Diurnal" starts with every day chosen.
TEST_F(ReviewWindowKeys, DaysChosenOrClearedWithTheKeysAreTheDaysPlotted) {
    const struct {
        const char* name;
        std::vector<int> clickedDays;  // before the keys; none: Tab into the list
        std::vector<Key> keys;
        std::set<int> days;
        Qt::CheckState allDates;
    } cases[] = {
        {"Space clears the first day", {}, {{Qt::Key_Space}}, {1}, Qt::PartiallyChecked},
        {"Down, Space clears the second day", {}, {{Qt::Key_Down}, {Qt::Key_Space}}, {0}, Qt::PartiallyChecked},
        {"Space, Down, Space clears both", {}, {{Qt::Key_Space}, {Qt::Key_Down}, {Qt::Key_Space}}, {},
         Qt::Unchecked},
        {"Space, then Ctrl+A chooses both again", {}, {{Qt::Key_Space}, {Qt::Key_A, Qt::ControlModifier}}, {0, 1},
         Qt::Checked},
        {"Shift+Down, Space", {}, {{Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Space}}, {0}, Qt::PartiallyChecked},
        {"End, Space, Home, Space", {}, {{Qt::Key_End}, {Qt::Key_Space}, {Qt::Key_Home}, {Qt::Key_Space}}, {},
         Qt::Unchecked},
        {"the first day cleared by a click, then Ctrl+A", {0}, {{Qt::Key_A, Qt::ControlModifier}}, {0, 1},
         Qt::Checked},
        {"both cleared by clicks, then Up, Space", {0, 1}, {{Qt::Key_Up}, {Qt::Key_Space}}, {0},
         Qt::PartiallyChecked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openFresh());
        ASSERT_TRUE(chooseDiurnal());
        ASSERT_EQ(chosenDays(), (std::set<int>{0, 1}));
        ASSERT_EQ(checks(), rowsOfDays({0, 1}));
        if (c.clickedDays.empty()) {
            ASSERT_TRUE(testing_support::tabTo("lstDates"));
        }
        for (int day : c.clickedDays) ASSERT_TRUE(clickDay(day));
        for (const Key& k : c.keys) ASSERT_TRUE(testing_support::pressAsPerson(k.key, k.modifiers)) << keyText(k);
        EXPECT_EQ(testing_support::focusedName().toStdString(), "lstDates");
        EXPECT_EQ(chosenDays(), c.days);
        EXPECT_EQ(checks(), rowsOfDays(c.days));
        EXPECT_EQ(plotted(), c.days.size() * kRowsPerDay);
        EXPECT_EQ(control<QCheckBox>("chkSelectAllDates")->checkState(), c.allDates);
    }
}

// "Select all dates" pressed with Space and the days chosen with the keys
// agree: the box clears every day, a day chosen again greys it, and the box
// pressed then chooses every day.
TEST_F(ReviewWindowKeys, SelectAllDatesAndTheKeysOnTheDaysAgree) {
    ASSERT_TRUE(openFresh());
    ASSERT_TRUE(chooseDiurnal());
    auto* allDates = control<QCheckBox>("chkSelectAllDates");
    ASSERT_EQ(allDates->checkState(), Qt::Checked);
    ASSERT_TRUE(testing_support::tabTo("chkSelectAllDates"));
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Space));
    EXPECT_EQ(allDates->checkState(), Qt::Unchecked);
    EXPECT_EQ(chosenDays(), std::set<int>{});
    EXPECT_EQ(plotted(), 0u);
    ASSERT_TRUE(testing_support::tabTo("lstDates", true));
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_Space}) ASSERT_TRUE(testing_support::pressAsPerson(key));
    EXPECT_EQ(chosenDays(), std::set<int>{1});
    EXPECT_EQ(checks(), rowsOfDays({1}));
    EXPECT_EQ(allDates->checkState(), Qt::PartiallyChecked);
    ASSERT_TRUE(testing_support::tabTo("chkSelectAllDates"));
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Space));
    EXPECT_EQ(allDates->checkState(), Qt::Checked);
    EXPECT_EQ(chosenDays(), (std::set<int>{0, 1}));
    EXPECT_EQ(checks(), rowsOfDays({0, 1}));
    EXPECT_EQ(plotted(), size_t(2 * kRowsPerDay));
}

// Where Tab and Shift+Tab stop, once round the window from the list: each
// stop shown to the person, none held by a folded panel.
std::vector<QWidget*> tabRound(bool backwards) {
    std::vector<QWidget*> stops;
    QWidget* start = QApplication::focusWidget();
    constexpr int kMostStops = 60;
    for (int press = 0; press < kMostStops; ++press) {
        if (!testing_support::pressAsPerson(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier)) break;
        QWidget* now = QApplication::focusWidget();
        if (now == start) return stops;
        stops.push_back(now);
    }
    ADD_FAILURE() << "the keys never came back to " << (start ? start->objectName().toStdString() : "(nothing)");
    return stops;
}

// The folded panel holding the control, when one does (its own button aside).
const TitleBar* foldedPanelOf(const QWidget* control) {
    for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        auto* bar = qobject_cast<const TitleBar*>(w);
        const bool itsButton = control->parentWidget() == bar && control->objectName() == "cmdExpand";
        if (bar && !bar->Expanded() && !itsButton) return bar;
    }
    return nullptr;
}

// Presses Tab until the control has the keys, as a person tabs to it.
[[nodiscard]] bool tabToControl(const QWidget* control) {
    constexpr int kMostStops = 60;
    for (int press = 0; press < kMostStops && QApplication::focusWidget() != control; ++press)
        if (!testing_support::pressAsPerson(Qt::Key_Tab)) return false;
    EXPECT_EQ(QApplication::focusWidget(), control) << "Tab never reaches " << control->objectName().toStdString();
    return QApplication::focusWidget() == control;
}

// The names of the stops the panel holds, in the order Tab reached them. The
// eye options are one stop, "opEye": which of them takes the keys is the
// option group's own matter.
std::string stopsHeldBy(const std::vector<QWidget*>& stops, const TitleBar* panel) {
    QStringList names;
    for (QWidget* w : stops)
        if (panel->isAncestorOf(w) && w->objectName() != "cmdExpand")
            names << (w->objectName().startsWith("opEye(") ? QStringLiteral("opEye") : w->objectName());
    return names.join(", ").toStdString();
}

// A folded panel's controls lie beyond its edge: Tab and Shift+Tab pass them
// by, on either page. Unfolded, Tab stops on them again, in their order, and
// Shift+Tab in the reverse order.
TEST_F(ReviewWindowKeys, TabPassesTheControlsOfAFoldedPanelBy) {
    const struct {
        int page;
        const char* pagePanel;
        const char* held;  // the stops of the page's panel, unfolded, in Tab order
    } pages[] = {
        {0, "tbSignals", "opSignalAnalysis(0)"},
        {1, "tbPlot", "cboPlot, cboTime, opEye"},
    };
    const QStringList notes{"txtAppointments(0)", "cmdEditAppointments(0)", "txtAppointments(1)",
                            "cmdEditAppointments(1)", "txtAppointments(2)", "cmdEditAppointments(2)",
                            "txtAppointments(3)", "cmdEditAppointments(3)"};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.pagePanel);
        ASSERT_TRUE(openFresh());
        ASSERT_TRUE(selectTab(p.page));
        ASSERT_TRUE(clickRow(15) && clickRow(15));  // the keys in the list; the row as it was
        for (const bool backwards : {false, true}) {
            SCOPED_TRACE(backwards ? "Shift+Tab" : "Tab");
            for (QWidget* stop : tabRound(backwards)) {
                const std::string name = stop->objectName().toStdString();
                EXPECT_EQ(foldedPanelOf(stop), nullptr) << name << " is held by a folded panel";
                EXPECT_EQ(testing_support::outOfReach(stop).toStdString(), "") << name;
            }
        }
        ASSERT_TRUE(testing_support::clickAsPerson(foldButtonOf("tbNotes")));
        ASSERT_TRUE(testing_support::clickAsPerson(foldButtonOf(p.pagePanel)));
        ASSERT_TRUE(clickRow(15) && clickRow(15));
        const std::vector<QWidget*> forth = tabRound(false);
        EXPECT_EQ(stopsHeldBy(forth, bar("tbNotes")), notes.join(", ").toStdString());
        EXPECT_EQ(stopsHeldBy(forth, bar(p.pagePanel)), p.held);
        QStringList reversed = notes;
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(stopsHeldBy(tabRound(true), bar("tbNotes")), reversed.join(", ").toStdString());
        for (QWidget* stop : forth)
            EXPECT_EQ(testing_support::outOfReach(stop).toStdString(), "") << stop->objectName().toStdString();
    }
}

// The panel's button folds and unfolds it with Space; keys that were inside a
// panel folded with the mouse are on its button, where Space unfolds it again.
TEST_F(ReviewWindowKeys, APanelFoldsAndUnfoldsFromItsButtonWithTheKeys) {
    QObject rulesOwner;
    app::FocusedButtonEnter::install(&rulesOwner);  // the main window's rule for Enter on a focused button
    ASSERT_TRUE(openFresh());
    ASSERT_TRUE(clickRow(15) && clickRow(15));
    QWidget* button = foldButtonOf("tbNotes");
    ASSERT_TRUE(tabToControl(button));
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Space));
    EXPECT_TRUE(bar("tbNotes")->Expanded());
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Tab));
    EXPECT_EQ(testing_support::focusedName().toStdString(), "txtAppointments(0)");
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Tab, Qt::ShiftModifier));
    ASSERT_EQ(QApplication::focusWidget(), button);
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Space));
    EXPECT_FALSE(bar("tbNotes")->Expanded());
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Tab));
    EXPECT_EQ(testing_support::focusedName().toStdString(), "cmdNewMeasure");

    ASSERT_TRUE(testing_support::clickAsPerson(button));
    ASSERT_TRUE(testing_support::clickAsPerson(control<QWidget>("txtAppointments(1)")));
    ASSERT_EQ(testing_support::focusedName().toStdString(), "txtAppointments(1)");
    ASSERT_TRUE(testing_support::clickAsPerson(button));
    ASSERT_FALSE(bar("tbNotes")->Expanded());
    EXPECT_EQ(QApplication::focusWidget(), button)
        << "the keys are on " << testing_support::focusedName().toStdString();
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Space));
    EXPECT_TRUE(bar("tbNotes")->Expanded());
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Return));
    EXPECT_FALSE(bar("tbNotes")->Expanded()) << "Enter presses the button too";
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Enter, Qt::KeypadModifier));
    EXPECT_TRUE(bar("tbNotes")->Expanded());
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the page as a click on its tab does, the
// page's checks with it, wherever the keys are in the window, also when it is
// a window of the main window's window area. The keys stay where they were,
// unless they were on the page left: then they are on the page shown.
TEST_F(ReviewWindowKeys, CtrlTabTurnsThePageAsAClickOnItsTabDoes) {
    const Key turns[] = {{Qt::Key_Tab, Qt::ControlModifier},
                         {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier},
                         {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}};
    const struct {
        const char* name;
        std::function<bool()> keysThere;
        bool onThePage;
    } starts[] = {
        {"the list", [this] { return clickRow(15) && clickRow(15); }, false},
        {"the tabs", [] { return testing_support::tabTo("qt_tabwidget_tabbar"); }, false},
        {"the page's panel button", [this] { return tabToControl(foldButtonOf("tbSignals")); }, true},
    };
    std::vector<bool> newest(16, false);
    newest[15] = true;
    for (const bool inArea : {false, true})
        for (const auto& s : starts)
            for (const Key& turn : turns) {
                SCOPED_TRACE(std::string(inArea ? "in a window area, " : "alone, ") + "from " + s.name + ", " +
                             keyText(turn));
                ASSERT_TRUE(openFresh(inArea));
                ASSERT_TRUE(s.keysThere());
                QWidget* keys = QApplication::focusWidget();
                auto* tabs = control<QTabWidget>("tbsGraph");
                ASSERT_EQ(tabs->currentIndex(), 0);
                ASSERT_EQ(checks(), newest);
                ASSERT_TRUE(testing_support::pressAsPerson(turn.key, turn.modifiers));
                EXPECT_EQ(tabs->currentIndex(), 1);
                EXPECT_EQ(checks(), std::vector<bool>(16, true)) << "the History page checks both eyes' rows";
                if (s.onThePage) {
                    EXPECT_TRUE(tabs->widget(1)->isAncestorOf(QApplication::focusWidget()))
                        << testing_support::focusedName().toStdString();
                    EXPECT_EQ(testing_support::outOfReach(QApplication::focusWidget()).toStdString(), "");
                } else {
                    EXPECT_EQ(QApplication::focusWidget(), keys) << testing_support::focusedName().toStdString();
                }
                ASSERT_TRUE(testing_support::pressAsPerson(turn.key, turn.modifiers));
                EXPECT_EQ(tabs->currentIndex(), 0) << "round the ends";
                EXPECT_EQ(checks(), newest) << "the Results page checks the waveform's measure alone";
            }
}

}  // namespace
}  // namespace review_tests
