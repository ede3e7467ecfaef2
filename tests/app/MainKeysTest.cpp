// The main window worked with the keys alone, its menus hidden: the menus'
// shortcuts, and the toolbar reached with F10 or Alt, walked with the arrows
// and pressed with Enter or Space.
#include "app/frmMain.h"
#include "instrument/session/windows/frmMeasure.h"
#include "tests/app/MainWithoutInstrument.h"
#include "tests/app/ModalSteps.h"
#include "tests/app/ModalWatch.h"
#include "tests/app/ReviewOpening.h"
#include "tests/app/StartupFixture.h"
#include "tests/session/NotRespondingText.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/EventWaits.h"
#include "tests/support/InstrumentSimulator.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

using testing_support::focusedName;
using testing_support::pressAsPerson;

class MainKeysTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        measured = useTwoPatientDatabase().measured;
    }
    void start() {
        // The not-responding message comes at once: no instrument is there.
        MeasureTimings timings;
        timings.link.replyTimeOutMs = 300;
        timings.link.quietMs = 50;
        window.setMeasureTimings(timings);
        ASSERT_TRUE(window.load());
        window.show();
        ASSERT_TRUE(testing_support::waitUntil([this] { return QApplication::activeWindow() == &window; }));
        script.clear();
    }
    // What the window manager does once a dialog has gone, and the offscreen
    // platform leaves out: the main window is the active one again.
    [[nodiscard]] bool mainActiveAgain() {
        if (QGuiApplication::focusWindow() != window.windowHandle()) window.activateWindow();
        return testing_support::waitUntil([this] {
            return QApplication::activeWindow() == &window && QGuiApplication::focusWindow() == window.windowHandle();
        });
    }
    QWidget* button(const char* key) {
        return window.findChild<QToolBar*>("tlbToolBar")->widgetForAction(window.toolbarButton(key));
    }
    // Where the keys are: "toolbar <key>" for a toolbar button, else the
    // focused control's name.
    std::string keys() {
        const QString name = focusedName();
        for (const char* key : {"measure", "open", "print", "export", "demopuff", "tools", "about"})
            if (QApplication::focusWidget() && QApplication::focusWidget() == button(key))
                return std::string("toolbar ") + key;
        return name.toStdString();
    }
    // The patient's measures in the review window, the keys on its list.
    [[nodiscard]] bool reviewWithKeysOnTheList() {
        if (!openOnToolbar(window, measured)) return false;
        auto* list = window.findChild<QWidget*>("lvwMeasurements");
        return list && testing_support::clickAsPerson(list) && focusedName() == "lvwMeasurements";
    }
    bool reviewOpen() {
        const QList<QMdiSubWindow*> subs = window.mdiArea()->subWindowList();
        return std::any_of(subs.begin(), subs.end(),
                           [](QMdiSubWindow* s) { return s->widget()->objectName() == "frmViewMeasurements"; });
    }

    MainWithoutInstrument window;
    int measured = 0;
};

struct Shortcut {
    const char* name;
    Qt::Key key;
};

}  // namespace

// Each shortcut runs its menu item's command: Open and Measure show the
// patient list in their modes, Quick goes straight to the instrument (none
// answers here), Print goes to the review window once it can print.
TEST_F(MainKeysTest, TheHiddenMenusShortcutsRunTheirItemsCommands) {
    start();
    const struct {
        const char* name;
        Qt::Key key;
        bool review;           // with the review window open
        const char* modal;     // the window the command shows ("" none)
        bool quickShown;       // the patient list offers Quick Measure (its Measure mode)
        QString message;       // the message it shows ("" none)
    } cases[] = {
        {"Ctrl+O", Qt::Key_O, false, "frmSelectPatient", false, ""},
        {"Ctrl+M", Qt::Key_M, false, "frmSelectPatient", true, ""},
        {"Ctrl+Q", Qt::Key_Q, false, "", false, session_tests::NotResponding},
        {"Ctrl+P while Print is greyed", Qt::Key_P, false, "", false, ""},
        {"Ctrl+P with the review window", Qt::Key_P, true, "frmPrint", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.closeAllChildWindows();
        if (c.review) {
            ASSERT_TRUE(reviewWithKeysOnTheList());
        }
        script.clear();
        bool quickShown = false;
        ModalSteps modals;
        modals.on("frmSelectPatient", [&](QWidget* list) {
            quickShown = list->findChild<QPushButton*>("cmdQuickMeasure")->isVisible();
            clickButton(list, "cmdCancel");
        });
        ASSERT_TRUE(pressAsPerson(c.key, Qt::ControlModifier));
        EXPECT_EQ(modals.shown.join(',').toStdString(), c.modal);
        EXPECT_EQ(quickShown, c.quickShown);
        EXPECT_EQ(script.messages().join('|'), c.message) << script.messages().join('|').toStdString();
        EXPECT_EQ(window.measuringPanel(), nullptr);
        ASSERT_TRUE(mainActiveAgain());
    }
}

// F10 or Alt alone takes the keys from the review window's list to the
// toolbar's first button; Esc there leaves the review window open and gives
// the list its keys back; the same key again does too.
TEST_F(MainKeysTest, F10OrAltTakesTheKeysToTheToolbarAndEscOrTheSameKeyGivesThemBack) {
    start();
    ASSERT_TRUE(reviewWithKeysOnTheList());
    const struct {
        const char* name;
        Qt::Key key;
    } ways[] = {{"F10", Qt::Key_F10}, {"Alt", Qt::Key_Alt}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        for (Qt::Key out : {Qt::Key_Escape, way.key}) {
            ASSERT_TRUE(pressAsPerson(way.key));
            EXPECT_EQ(keys(), "toolbar measure");
            ASSERT_TRUE(pressAsPerson(Qt::Key_Right));
            EXPECT_EQ(keys(), "toolbar open");
            ASSERT_TRUE(pressAsPerson(out));
            EXPECT_EQ(keys(), "lvwMeasurements");
            EXPECT_TRUE(reviewOpen()) << "Esc stayed in the toolbar";
        }
    }
    EXPECT_TRUE(script.messages().isEmpty());
}

// The arrows go along the toolbar past the greyed Print, round at the ends;
// Tab and Shift+Tab go as Right and Left, Home and End to the ends, Up and
// Down nowhere.
TEST_F(MainKeysTest, TheKeysGoAlongTheToolbarPastGreyedButtons) {
    start();
    ASSERT_FALSE(window.toolbarButton("print")->isEnabled());
    ASSERT_TRUE(pressAsPerson(Qt::Key_F10));
    ASSERT_EQ(keys(), "toolbar measure");
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* to;
    } steps[] = {
        {"Right", Qt::Key_Right, {}, "toolbar open"},      {"Right", Qt::Key_Right, {}, "toolbar export"},
        {"Right", Qt::Key_Right, {}, "toolbar demopuff"},  {"Right", Qt::Key_Right, {}, "toolbar tools"},
        {"Right", Qt::Key_Right, {}, "toolbar about"},     {"Right", Qt::Key_Right, {}, "toolbar measure"},
        {"Left", Qt::Key_Left, {}, "toolbar about"},       {"Left", Qt::Key_Left, {}, "toolbar tools"},
        {"Home", Qt::Key_Home, {}, "toolbar measure"},     {"End", Qt::Key_End, {}, "toolbar about"},
        {"Tab", Qt::Key_Tab, {}, "toolbar measure"},       {"Shift+Tab", Qt::Key_Tab, Qt::ShiftModifier, "toolbar about"},
        {"Shift+Tab", Qt::Key_Tab, Qt::ShiftModifier, "toolbar tools"},
        {"Up", Qt::Key_Up, {}, "toolbar tools"},           {"Down", Qt::Key_Down, {}, "toolbar tools"},
    };
    for (const auto& s : steps) {
        ASSERT_TRUE(pressAsPerson(s.key, s.modifiers));
        EXPECT_EQ(keys(), s.to) << "after " << s.name;
    }
}

// Enter, the keypad's Enter or Space on a button does what its click does,
// and the keys are back where they were once the command's window is gone:
// on the review window's list, unless the command closed the child windows.
TEST_F(MainKeysTest, EnterOrSpaceOnAToolbarButtonRunsItsCommand) {
    start();
    ASSERT_TRUE(reviewWithKeysOnTheList());
    const struct {
        int rights;  // from Measure, Print enabled by the review window
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* modal;
        const char* keysAfter;
    } cases[] = {
        {2, Qt::Key_Return, {}, "frmPrint", "lvwMeasurements"},
        {1, Qt::Key_Space, {}, "frmSelectPatient", "lvwMeasurements"},
        {3, Qt::Key_Enter, Qt::KeypadModifier, "frmExport", "lvwMeasurements"},
        {4, Qt::Key_Space, {}, "frmPuff", "lvwMeasurements"},
        {6, Qt::Key_Space, {}, "frmAbout", "lvwMeasurements"},
        {5, Qt::Key_Return, {}, "frmOptions", "(nothing)"},
        {0, Qt::Key_Return, {}, "frmSelectPatient", "(nothing)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modal);
        ASSERT_TRUE(pressAsPerson(Qt::Key_F10));
        for (int i = 0; i < c.rights; ++i) ASSERT_TRUE(pressAsPerson(Qt::Key_Right));
        ModalSteps modals;
        // The puff dialog is no cancel dialog: only its Close button ends it.
        modals.on("frmPuff", [](QWidget* dialog) { clickButton(dialog, "cmdClose"); });
        ASSERT_TRUE(pressAsPerson(c.key, c.modifiers));
        EXPECT_EQ(modals.shown.join(',').toStdString(), c.modal);
        ASSERT_TRUE(mainActiveAgain());
        EXPECT_EQ(keys(), c.keysAfter);
    }
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
}

// Alt with another key is that key's: the toolbar keeps out of it.
TEST_F(MainKeysTest, AltWithAnotherKeyLeavesTheKeysWhereTheyAre) {
    start();
    ASSERT_TRUE(reviewWithKeysOnTheList());
    for (Qt::Key key : {Qt::Key_X, Qt::Key_Down, Qt::Key_F3}) {
        ASSERT_TRUE(pressAsPerson(key, Qt::AltModifier));
        EXPECT_EQ(keys(), "lvwMeasurements");
    }
}
