// The main window worked with the keys alone, its menus hidden: the menus'
// shortcuts, and the toolbar reached with F10 or Alt, walked with the arrows
// and pressed with Enter or Space.
#include "app/frmMain.h"
#include "instrument/session/windows/frmMeasure.h"
#include "tests/app/MainOnTestFolders.h"
#include "tests/app/ModalSteps.h"
#include "tests/app/ModalWatch.h"
#include "tests/app/ReviewOpening.h"
#include "tests/app/StartupFixture.h"
#include "tests/app/WhereTheKeysAre.h"
#include "tests/session/NotRespondingText.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/EventWaits.h"
#include "tests/support/InstrumentSimulator.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

using testing_support::focusedName;
using testing_support::pressAsPerson;

class MainKeysTest : public MainOnTestFolders {
protected:
    void SetUp() override {
        MainOnTestFolders::SetUp();
        measured = useTwoPatientDatabase().measured;
    }
    // The main window made on this test's folders, loaded and shown with the keys.
    void start(const MeasureTimings& timings = {}) {
        MainOnTestFolders::start(timings);
        ASSERT_TRUE(testing_support::waitUntil([this] { return QApplication::activeWindow() == window; }));
    }
    // What the window manager does once a dialog has gone, and the offscreen
    // platform leaves out: the main window is the active one again.
    [[nodiscard]] bool mainActiveAgain() {
        if (QGuiApplication::focusWindow() != window->windowHandle()) window->activateWindow();
        return testing_support::waitUntil([this] {
            return QApplication::activeWindow() == window && QGuiApplication::focusWindow() == window->windowHandle();
        });
    }
    QWidget* button(const char* key) {
        return window->findChild<QToolBar*>("tlbToolBar")->widgetForAction(window->toolbarButton(key));
    }
    std::string keys() { return whereTheKeysAre(*window); }
    // The patient's measures in the review window, the keys on its list.
    [[nodiscard]] bool reviewWithKeysOnTheList() {
        if (!openOnToolbar(*window, measured)) return false;
        auto* list = window->findChild<QWidget*>("lvwMeasurements");
        return list && testing_support::clickAsPerson(list) && focusedName() == "lvwMeasurements";
    }
    bool reviewOpen() {
        const QList<QMdiSubWindow*> subs = window->mdiArea()->subWindowList();
        return std::any_of(subs.begin(), subs.end(),
                           [](QMdiSubWindow* s) { return s->widget()->objectName() == "frmViewMeasurements"; });
    }

    // Ctrl+M, then Quick Measure on the patient list: a quick session on a fit
    // instrument whose head rest stands at the right eye. True once the panel
    // is up and idle, the main window active again as a window manager makes it.
    [[nodiscard]] bool quickSessionByKeys() {
        sim.actAsFitInstrument(81, session_tests::readingRecord("R"), 60);
        ModalWatch list("frmSelectPatient", [](QWidget* w) { clickButton(w, "cmdQuickMeasure"); });
        if (!pressAsPerson(Qt::Key_M, Qt::ControlModifier) || list.shown != 1 || !mainActiveAgain()) return false;
        frmMeasure* panel = window->measuringPanel();
        return panel && testing_support::waitUntil([panel] { return panel->bDeviceReady && panel->bIdle; });
    }
    // The main window with the instrument at COM3, its waits cut short.
    void startWithInstrument() {
        mapPort(3, sim.devicePath());
        setSetting("Device", "Port", "3");
        MeasureTimings timings;
        timings.link.replyTimeOutMs = static_cast<int>(testing_support::kHangGuard.count());
        timings.link.quietMs = 60;
        timings.homeWaitSeconds = 0.05f;
        timings.headrestPauseSeconds = 0.03f;
        start(timings);
    }
    // The instrument reports its head rest of its own accord; true once the
    // panel shows the label and is idle again.
    [[nodiscard]] bool headrestReport(const QByteArray& code, const QString& label) {
        sim.send("code," + code + "\r");
        frmMeasure* panel = window->measuringPanel();
        auto* shown = panel->findChild<QLabel*>("lblHeadRestStatus");
        return testing_support::waitUntil([&] { return shown->text() == label && panel->isEnabled() && panel->bIdle; });
    }

    testing_support::InstrumentSimulator sim;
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
    // The not-responding message comes at once: no instrument is there.
    MeasureTimings timings;
    timings.link.replyTimeOutMs = 300;
    timings.link.quietMs = 50;
    start(timings);
    const struct {
        const char* name;
        Qt::Key key;
        bool review;           // with the review window open
        const char* modal;     // the window the command shows ("" none)
        bool quickShown;       // the patient list offers Quick Measure (its Measure mode)
        QString message;       // the message it shows (empty: none)
    } cases[] = {
        {"Ctrl+O", Qt::Key_O, false, "frmSelectPatient", false, ""},
        {"Ctrl+M", Qt::Key_M, false, "frmSelectPatient", true, ""},
        {"Ctrl+Q", Qt::Key_Q, false, "", false, session_tests::NotResponding},
        {"Ctrl+P while Print is greyed", Qt::Key_P, false, "", false, ""},
        {"Ctrl+P with the review window", Qt::Key_P, true, "frmPrint", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->closeAllChildWindows();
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
        EXPECT_EQ(script.messages().join('|').toStdString(), c.message.toStdString());
        EXPECT_EQ(window->measuringPanel(), nullptr);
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
    ASSERT_FALSE(window->toolbarButton("print")->isEnabled());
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
        {"Tab", Qt::Key_Tab, {}, "toolbar measure"},
        {"Shift+Tab", Qt::Key_Tab, Qt::ShiftModifier, "toolbar about"},
        {"Shift+Tab", Qt::Key_Tab, Qt::ShiftModifier, "toolbar tools"},
        {"Up", Qt::Key_Up, {}, "toolbar tools"},           {"Down", Qt::Key_Down, {}, "toolbar tools"},
    };
    for (const auto& s : steps) {
        ASSERT_TRUE(pressAsPerson(s.key, s.modifiers));
        EXPECT_EQ(keys(), s.to) << "after " << s.name;
    }
}

// A person sees which button has the keys: it alone is drawn apart.
TEST_F(MainKeysTest, TheButtonWithTheKeysIsDrawnApart) {
    start();
    QWidget* open = button("open");
    const QImage plain = open->grab().toImage();
    ASSERT_TRUE(pressAsPerson(Qt::Key_F10));
    EXPECT_EQ(open->grab().toImage(), plain) << "drawn apart while Measure has the keys";
    ASSERT_TRUE(pressAsPerson(Qt::Key_Right));
    ASSERT_EQ(keys(), "toolbar open");
    EXPECT_NE(open->grab().toImage(), plain) << "drawn as before with the keys";
    ASSERT_TRUE(pressAsPerson(Qt::Key_Escape));
    EXPECT_EQ(open->grab().toImage(), plain);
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

// Alt pressed, a click on the list, Alt let go: the click was the Alt's, and
// the keys stay on the list clicked.
TEST_F(MainKeysTest, AClickWhileAltIsDownLeavesTheKeysWhereTheyAre) {
    start();
    ASSERT_TRUE(reviewWithKeysOnTheList());
    auto* list = window->findChild<QWidget*>("lvwMeasurements");
    QWindow* focusWindow = window->windowHandle();
    QTest::keyPress(focusWindow, Qt::Key_Alt);
    ASSERT_TRUE(testing_support::clickAsPerson(list, Qt::LeftButton, Qt::AltModifier));
    QTest::keyRelease(focusWindow, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(keys(), "lvwMeasurements");
}

// A measuring session locks Measure, Open and Quick, and Print stays greyed:
// their keys do nothing. The toolbar then offers About alone, and Esc there
// gives the panel its keys back rather than cancel the session.
TEST_F(MainKeysTest, DuringASessionTheLockedCommandsKeysDoNothingAndEscLeavesTheToolbarFirst) {
    startWithInstrument();
    ASSERT_TRUE(quickSessionByKeys());
    frmMeasure* panel = window->measuringPanel();
    ASSERT_EQ(keys(), "frmMeasure");
    for (const Shortcut& s : {Shortcut{"Ctrl+M", Qt::Key_M}, Shortcut{"Ctrl+O", Qt::Key_O},
                              Shortcut{"Ctrl+Q", Qt::Key_Q}, Shortcut{"Ctrl+P", Qt::Key_P}}) {
        ModalSteps modals;
        ASSERT_TRUE(pressAsPerson(s.key, Qt::ControlModifier));
        EXPECT_EQ(modals.shown.join(',').toStdString(), "") << s.name;
        EXPECT_EQ(window->measuringPanel(), panel) << s.name;
    }
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
    ASSERT_TRUE(pressAsPerson(Qt::Key_F10));
    EXPECT_EQ(keys(), "toolbar about");
    ASSERT_TRUE(pressAsPerson(Qt::Key_Right));
    EXPECT_EQ(keys(), "toolbar about");
    ASSERT_TRUE(pressAsPerson(Qt::Key_Escape));
    EXPECT_EQ(window->measuringPanel(), panel) << "Esc in the toolbar cancelled the session";
    EXPECT_EQ(keys(), "frmMeasure");
    ASSERT_TRUE(pressAsPerson(Qt::Key_Escape));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->measuringPanel(), nullptr) << "Esc on the panel cancels";
}

// Ctrl+P acts exactly where the toolbar's Print does. In a quick session Print
// follows Done: greyed until a reading is taken and again once it is deleted,
// in use in between, when Ctrl+P opens the session's print dialog.
TEST_F(MainKeysTest, CtrlPPrintsAQuickSessionExactlyWhileTheToolbarsPrintIsInUse) {
    startWithInstrument();
    ASSERT_TRUE(quickSessionByKeys());
    frmMeasure* panel = window->measuringPanel();
    const auto readings = [panel](int count) {
        return testing_support::waitUntil([panel, count] { return panel->bIdle && panel->measuringSession().count() == count; });
    };
    const struct {
        const char* name;
        std::function<bool()> step;
        bool printInUse;
        const char* modal;  // the window Ctrl+P shows ("" none)
    } steps[] = {
        {"no reading yet", [] { return true; }, false, ""},
        {"a reading taken with 1X",
         [&] { return testing_support::tabTo("cmdOneMeasure") && pressAsPerson(Qt::Key_Space) && readings(1); }, true,
         "frmPrint2"},
        {"the reading deleted",
         [&] {
             script.answer(app::MsgResult::Yes);
             return testing_support::tabTo("cmdNCTMeasuresRightDelete") && pressAsPerson(Qt::Key_Space) && readings(0);
         },
         false, ""},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(s.step());
        ASSERT_TRUE(mainActiveAgain()) << "after the floating message";
        EXPECT_EQ(window->toolbarButton("print")->isEnabled(), s.printInUse);
        ModalSteps modals;
        ASSERT_TRUE(pressAsPerson(Qt::Key_P, Qt::ControlModifier));
        EXPECT_EQ(modals.shown.join(',').toStdString(), s.modal);
        ASSERT_TRUE(mainActiveAgain());
        EXPECT_EQ(window->measuringPanel(), panel);
    }
    EXPECT_EQ(script.messages().join(" | ").toStdString(), "Are you sure you want to delete measurement 1 from the RIGHT eye?");
}

// A reading's signal window beside the panel has the keys: F10 takes them to
// the toolbar's first button in use, Esc gives them back to the signal window.
TEST_F(MainKeysTest, TheToolbarGivesTheKeysBackToASignalWindow) {
    startWithInstrument();
    ASSERT_TRUE(quickSessionByKeys());
    ASSERT_TRUE(testing_support::tabTo("cmdOneMeasure"));
    ASSERT_TRUE(pressAsPerson(Qt::Key_Space));
    frmMeasure* panel = window->measuringPanel();
    ASSERT_TRUE(testing_support::waitUntil([panel] { return panel->bIdle && panel->measuringSession().count() == 1; }));
    auto* signal = window->mdiArea()->findChild<QWidget*>("picGraph");
    ASSERT_NE(signal, nullptr);
    ASSERT_TRUE(testing_support::clickAsPerson(signal));
    ASSERT_EQ(keys(), "frmViewSignal");
    ASSERT_TRUE(pressAsPerson(Qt::Key_F10));
    EXPECT_EQ(keys(), "toolbar print") << "a quick session's reading enables Print";
    ASSERT_TRUE(pressAsPerson(Qt::Key_Escape));
    EXPECT_EQ(keys(), "frmViewSignal");
    EXPECT_EQ(window->measuringPanel(), panel);
}

// The keys left 1X for the toolbar; the head rest moved between the eyes and
// took 1X out of use. Esc gives the keys to the panel itself (its keys, Esc
// among them, reach it), and 1X gets them back once the head rest is at an
// eye again: Space then takes a reading.
TEST_F(MainKeysTest, KeysLeftOnAControlOutOfUseGoBackToItOnceItIsInUse) {
    startWithInstrument();
    ASSERT_TRUE(quickSessionByKeys());
    ASSERT_TRUE(testing_support::tabTo("cmdOneMeasure"));
    ASSERT_TRUE(pressAsPerson(Qt::Key_F10));
    ASSERT_EQ(keys(), "toolbar about");
    ASSERT_TRUE(headrestReport("82", "CENTER"));
    ASSERT_FALSE(window->measuringPanel()->findChild<QPushButton*>("cmdOneMeasure")->isEnabled());
    ASSERT_TRUE(pressAsPerson(Qt::Key_Escape));
    EXPECT_EQ(keys(), "frmMeasure");
    ASSERT_TRUE(headrestReport("81", "RIGHT EYE"));
    ASSERT_EQ(keys(), "cmdOneMeasure");
    ASSERT_TRUE(pressAsPerson(Qt::Key_Space));
    frmMeasure* panel = window->measuringPanel();
    EXPECT_TRUE(testing_support::waitUntil([panel] { return panel->bIdle && panel->measuringSession().count() == 1; }));
}

// The shortcuts act wherever the keys are in the window: on the review
// window's list or in a box of its notes; the keys are there again once the
// command's window is gone.
TEST_F(MainKeysTest, TheShortcutsActWhereverTheKeysAreInTheWindow) {
    start();
    ASSERT_TRUE(reviewWithKeysOnTheList());
    auto* review = window->findChild<QWidget*>("frmViewMeasurements");
    const struct {
        const char* name;
        std::function<bool()> keysThere;
        const char* keys;
    } places[] = {
        {"the review window's list",
         [&] { return testing_support::clickAsPerson(review->findChild<QWidget*>("lvwMeasurements")); },
         "lvwMeasurements"},
        {"a box of the notes",
         [&] {
             QWidget* unfold = review->findChild<QWidget*>("tbNotes")->findChild<QWidget*>("cmdExpand");
             return testing_support::clickAsPerson(unfold) &&
                    testing_support::clickAsPerson(review->findChild<QWidget*>("txtAppointments(0)"));
         },
         "txtAppointments(0)"},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(p.keysThere());
        EXPECT_EQ(keys(), p.keys);
        ModalSteps modals;
        modals.on("frmSelectPatient", [](QWidget* list) { clickButton(list, "cmdCancel"); });
        ASSERT_TRUE(pressAsPerson(Qt::Key_O, Qt::ControlModifier));
        EXPECT_EQ(modals.shown.join(',').toStdString(), "frmSelectPatient");
        ASSERT_TRUE(mainActiveAgain());
        EXPECT_EQ(keys(), p.keys);
        EXPECT_TRUE(reviewOpen());
    }
}

// A command's shortcut pressed while the toolbar has the keys is that
// command pressed on the toolbar: the keys leave it for where they were, and
// are there once the command's window is gone, not on the toolbar again.
TEST_F(MainKeysTest, ACommandsShortcutOnTheToolbarLeavesItAsItsButtonDoes) {
    start();
    ASSERT_TRUE(reviewWithKeysOnTheList());
    ASSERT_TRUE(pressAsPerson(Qt::Key_F10));
    ASSERT_EQ(keys(), "toolbar measure");
    ModalSteps modals;
    modals.on("frmSelectPatient", [](QWidget* list) { clickButton(list, "cmdCancel"); });
    ASSERT_TRUE(pressAsPerson(Qt::Key_O, Qt::ControlModifier));
    EXPECT_EQ(modals.shown.join(',').toStdString(), "frmSelectPatient");
    ASSERT_TRUE(mainActiveAgain());
    EXPECT_EQ(keys(), "lvwMeasurements");
}

// While a dialog is up the keys are its own: the main window's shortcuts, F10
// and Alt do nothing behind it, and its list has the keys again once it is gone.
TEST_F(MainKeysTest, NoShortcutActsPastADialog) {
    start();
    ASSERT_TRUE(reviewWithKeysOnTheList());
    ASSERT_TRUE(window->menuItem("mnuFilePrint")->isEnabled());
    ModalWatch list("frmSelectPatient", [](QWidget* w) { clickButton(w, "cmdCancel"); });
    ModalWatch print("frmPrint", [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    ModalWatch about("frmAbout", [](QWidget* box) {
        for (Qt::Key key : {Qt::Key_O, Qt::Key_M, Qt::Key_Q, Qt::Key_P})
            ASSERT_TRUE(pressAsPerson(key, Qt::ControlModifier));
        ASSERT_TRUE(pressAsPerson(Qt::Key_F10));
        ASSERT_TRUE(pressAsPerson(Qt::Key_Alt));
        ASSERT_TRUE(pressAsPerson(Qt::Key_Escape));
        EXPECT_FALSE(box->isVisible()) << "Esc closes the About box";
    });
    ASSERT_TRUE(pressAsPerson(Qt::Key_F10));
    ASSERT_TRUE(pressAsPerson(Qt::Key_End));
    ASSERT_TRUE(pressAsPerson(Qt::Key_Return));
    EXPECT_EQ(about.shown, 1);
    EXPECT_EQ(list.shown, 0);
    EXPECT_EQ(print.shown, 0);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
    ASSERT_TRUE(mainActiveAgain());
    EXPECT_EQ(keys(), "lvwMeasurements");
}
