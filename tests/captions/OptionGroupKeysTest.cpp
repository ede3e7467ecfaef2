// Every group of option buttons of the program, worked with the keys in the
// window that holds it, as the running program gives its windows the keys:
// Tab and Shift+Tab enter a group on its chosen button, and the arrows go round
// the group and choose as a click does.
#include "tests/captions/WindowWalk.h"

#include "app/frmMain.h"
#include "core/AppContext.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "review/windows/TitleBar.h"
#include "tests/support/EventWaits.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

struct OptionGroup {
    const char* window;                    // as the walk through every window names it
    std::vector<const char*> buttons;      // the group's buttons, in their order
    const char* entered;                   // where Tab and Shift+Tab enter it when the window opens
    std::vector<const char*> afterArrows;  // the chosen button after Down, Up, Up, Right, Left, Left
    std::function<void(WindowWalk&)> before = {};  // settings the window opens with
    std::function<bool(QWidget*)> reach = {};       // what a person does to see the group
};

const Qt::Key Arrows[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left};

// The export wizard's choice of measures is on its second page.
bool toSecondPage(QWidget* wizard) {
    return testing_support::clickAsPerson(wizard->findChild<QCheckBox*>("chkSelectAllPatients")) &&
           testing_support::clickAsPerson(wizard->findChild<QPushButton*>("cmdNav(3)"));
}

const std::vector<OptionGroup> Groups = {
    {"frmViewStatistics", {"opRange(0)", "opRange(1)"}, "opRange(0)",
     {"opRange(1)", "opRange(0)", "opRange(1)", "opRange(0)", "opRange(1)", "opRange(0)"}},
    {"frmExport", {"opMeasures(0)", "opMeasures(1)"}, "opMeasures(1)",
     {"opMeasures(0)", "opMeasures(1)", "opMeasures(0)", "opMeasures(1)", "opMeasures(0)", "opMeasures(1)"},
     [](WindowWalk&) {
         app::WriteIniValue(app::JoinPath(app::appContext().UserDataFolder, "Preferences.ini"), "Main",
                            "ExportBestVals", "0");
     },
     toSecondPage},
    // None chosen: the first; the quantity without a pachymeter is hidden.
    {"frmPlot", {"opAxisX(0)", "opAxisX(1)", "opAxisX(2)", "opAxisX(3)", "opAxisX(4)"}, "opAxisX(0)",
     {"opAxisX(1)", "opAxisX(0)", "opAxisX(3)", "opAxisX(0)", "opAxisX(3)", "opAxisX(2)"}},
    {"frmPlot", {"opAxisY(0)", "opAxisY(1)", "opAxisY(2)", "opAxisY(3)", "opAxisY(4)"}, "opAxisY(0)",
     {"opAxisY(1)", "opAxisY(0)", "opAxisY(3)", "opAxisY(0)", "opAxisY(3)", "opAxisY(2)"}},
    {"frmPrint2", {"opSignalAnalysis(0)", "opSignalAnalysis(1)", "opSignalAnalysis(2)"}, "opSignalAnalysis(0)",
     {"opSignalAnalysis(1)", "opSignalAnalysis(0)", "opSignalAnalysis(2)", "opSignalAnalysis(0)",
      "opSignalAnalysis(2)", "opSignalAnalysis(1)"}},
    {"PrinterSetupDialog", {"opOrientation(0)", "opOrientation(1)"}, "opOrientation(1)",
     {"opOrientation(0)", "opOrientation(1)", "opOrientation(0)", "opOrientation(1)", "opOrientation(0)",
      "opOrientation(1)"},
     [](WindowWalk& walk) { walk.printers.own.Orientation = 2; }},  // landscape
    {"frmDelete", {"opcDelCatOnly", "opcDelCatCont"}, "opcDelCatOnly",
     {"opcDelCatCont", "opcDelCatOnly", "opcDelCatCont", "opcDelCatOnly", "opcDelCatCont", "opcDelCatOnly"}},
    {"frmViewMeasurements", {"optStraight", "optIntelligent"}, "optIntelligent",
     {"optStraight", "optIntelligent", "optStraight", "optIntelligent", "optStraight", "optIntelligent"}},
    {"frmViewMeasurements", {"opSignalAnalysis(0)", "opSignalAnalysis(1)", "opSignalAnalysis(2)"},
     "opSignalAnalysis(0)",
     {"opSignalAnalysis(1)", "opSignalAnalysis(0)", "opSignalAnalysis(2)", "opSignalAnalysis(0)",
      "opSignalAnalysis(2)", "opSignalAnalysis(1)"}},
    // Eye Selection on the History page.
    {"frmViewMeasurements", {"opEye(0)", "opEye(1)", "opEye(2)"}, "opEye(2)",
     {"opEye(0)", "opEye(2)", "opEye(1)", "opEye(2)", "opEye(1)", "opEye(0)"}},
    // The measuring panel's eye of a corneal-thickness reading, shown with a pachymeter.
    {"frmMeasure", {"opEye(0)", "opEye(1)"}, "opEye(0)",
     {"opEye(1)", "opEye(0)", "opEye(1)", "opEye(0)", "opEye(1)", "opEye(0)"},
     [](WindowWalk&) { app::appContext().bNoPachymeter = false; }},
};

// A person brings a control into view: the tab page it lies on, then the
// folded panels around it.
bool bringIntoView(QWidget* window, QWidget* control) {
    for (QWidget* w = control->parentWidget(); w && w != window; w = w->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
        if (tabs && tabs->indexOf(w) >= 0 && tabs->currentWidget() != w) {
            if (!testing_support::clickTab(tabs->tabBar(), tabs->indexOf(w))) return false;
            QApplication::processEvents();
        }
    }
    for (QWidget* w = control->parentWidget(); w && w != window; w = w->parentWidget()) {
        auto* bar = qobject_cast<TitleBar*>(w);
        if (!bar || bar->Expanded()) continue;
        if (!testing_support::clickAsPerson(bar->findChild<QWidget*>("cmdExpand"))) return false;
        QApplication::processEvents();
    }
    return true;
}

class OptionGroupKeys : public WindowWalk, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override {
        app::appContext().bNoPachymeter = true;
        WindowWalk::TearDown();
    }

    // Opens the group's window as the person sees it, with the keys in it.
    std::unique_ptr<QWidget> open(const OptionGroup& group) {
        if (group.before) group.before(*this);
        std::unique_ptr<QWidget> window = makeWindow(*this, group.window);
        EXPECT_NE(window, nullptr) << group.window;
        if (!window) return nullptr;
        QWidget* top = window->window();
        top->show();
        top->activateWindow();
        EXPECT_TRUE(testing_support::waitUntil([top] { return QApplication::activeWindow() == top; }));
        if (group.reach) {
            EXPECT_TRUE(group.reach(window.get()));
        }
        QWidget* first = window->findChild<QWidget*>(group.buttons.front());
        EXPECT_NE(first, nullptr) << group.buttons.front();
        if (first) {
            EXPECT_TRUE(bringIntoView(window.get(), first));
        }
        return window;
    }

    static bool inGroup(const OptionGroup& group) {
        const std::string focused = testing_support::focusedName().toStdString();
        for (const char* name : group.buttons)
            if (focused == name) return true;
        return false;
    }

    // Tab (Shift+Tab when backwards) from outside the group until the keys are in it.
    static void tabInto(const OptionGroup& group, bool backwards) {
        const Qt::KeyboardModifiers mods = backwards ? Qt::ShiftModifier : Qt::NoModifier;
        if (inGroup(group)) testing_support::pressAsPerson(Qt::Key_Tab, mods);
        for (int press = 0; press < 120 && !inGroup(group); ++press)
            if (!testing_support::pressAsPerson(Qt::Key_Tab, mods)) return;
    }

    static std::string chosen(QWidget* window, const OptionGroup& group) {
        std::string names;
        for (const char* name : group.buttons) {
            auto* b = window->findChild<QRadioButton*>(name);
            if (b && b->isChecked()) names += names.empty() ? name : std::string(", ") + name;
        }
        return names;
    }
};

}  // namespace

TEST_P(OptionGroupKeys, TabEntersOnTheChosenButtonAndTheArrowsChooseAsAClickDoes) {
    frmMain program;  // the rules the program gives all its windows
    const bool backwards = GetParam();
    for (const OptionGroup& group : Groups) {
        SCOPED_TRACE(std::string(group.window) + " " + group.buttons.front());
        std::unique_ptr<QWidget> window = open(group);
        if (!window) continue;
        std::vector<std::string> clicked;
        for (const char* name : group.buttons)
            QObject::connect(window->findChild<QRadioButton*>(name), &QAbstractButton::clicked,
                             [&clicked, name] { clicked.push_back(name); });

        tabInto(group, backwards);
        EXPECT_EQ(testing_support::focusedName().toStdString(), group.entered);

        for (size_t i = 0; i < std::size(Arrows); ++i) {
            SCOPED_TRACE(i);
            clicked.clear();
            ASSERT_TRUE(testing_support::pressAsPerson(Arrows[i]));
            const std::string expected = group.afterArrows[i];
            EXPECT_EQ(testing_support::focusedName().toStdString(), expected);
            EXPECT_EQ(chosen(window.get(), group), expected);
            EXPECT_EQ(clicked, std::vector<std::string>{expected}) << "one click, on the button chosen";
        }
        // Out of the group and back: the keys come back to the button chosen last.
        ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier));
        EXPECT_FALSE(inGroup(group)) << "one press leaves the group";
        ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Tab, backwards ? Qt::NoModifier : Qt::ShiftModifier));
        EXPECT_EQ(testing_support::focusedName().toStdString(), group.afterArrows.back());
        window->window()->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Entering, OptionGroupKeys, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithShiftTab" : "WithTab");
                         });

// A group of option buttons added to a window gets its row in the table above.
using EveryOptionGroup = WindowWalk;
TEST_F(EveryOptionGroup, HasItsRowInTheTableOfGroups) {
    std::set<std::string> listed;
    for (const OptionGroup& group : Groups) listed.insert(std::string(group.window) + " " + group.buttons.front());
    std::set<std::string> found;
    for (const WindowEntry& entry : everyWindow()) {
        std::unique_ptr<QWidget> window = entry.make(*this);
        std::set<QWidget*> seen;
        for (QRadioButton* b : window->findChildren<QRadioButton*>())
            if (seen.insert(b->parentWidget()).second) found.insert(std::string(entry.name) + " " + b->objectName().toStdString());
    }
    EXPECT_EQ(found, listed);
}
