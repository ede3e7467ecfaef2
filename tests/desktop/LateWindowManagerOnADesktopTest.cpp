// The built program on a desktop whose window manager leaves the keys on no
// window. With openbox: a box opened from the patient list shows with the
// keys; the keys that close it and the list behind it are typed while
// openbox and the program are held (stopped a moment, as a machine hard at
// work holds them), and the program closes both once it runs again. openbox then handles both boxes
// going at once, late: it gives the keys to a window of its own and still
// names the box, gone, as its active window. With a window manager of the
// tests' own that answers no question about frames: the keys are given to no
// window, and it leaves them there. No key would reach any program; the
// person sees the main window, and its keys work without a click. Keys the
// person took to another program stay there.
#include "tests/desktop/ProgramOnADesktop.h"

#include <optional>
#include <ostream>
#include <string>

namespace {

using namespace desktop_tests;
using testing_support::PressedAtOnce;
using testing_support::TestWindowManager;

// The program on a 1024 by 768 screen and a file holding one patient, "Roe, John".
class KeysBackOnADesktop : public ProgramOnADesktop {
protected:
    explicit KeysBackOnADesktop(XDesktop::WindowManager manager = XDesktop::WindowManager::Openbox)
        : ProgramOnADesktop(QSize(1024, 768), manager) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProgramOnADesktop::SetUp());
        ASSERT_NO_FATAL_FAILURE(databaseWith({QStringLiteral("Roe, John")}));
    }

    // The main window has the keys again, without a click: Ctrl+M opens the
    // patient list, and F10 then Enter press Measure, the toolbar's first
    // button, which opens it too. The program is closed then.
    void keysWorkIn(const ShownWindow& main) {
        ASSERT_TRUE(XDesktop::waitFor([&] { return hasTheKeys(main); }))
            << "the main window never had the keys again: the window manager's active window is 0x"
            << std::hex << desktop_.client().activeWindow() << ", the keys go to 0x"
            << desktop_.client().keyboardFocus() << ", the main window is 0x" << main.id;
        ASSERT_TRUE(patientListByKeys()) << "Ctrl+M opened no patient list";
        ASSERT_TRUE(desktop_.client().pressKeys("Escape"));
        ASSERT_TRUE(mainWithTheKeys().found()) << "Esc did not close the list";
        ASSERT_TRUE(pressInTurn({"F10", "Return"}));
        ASSERT_TRUE(dialogShown("Patient Selection")) << "F10 and Enter did not press Measure";
        ASSERT_TRUE(desktop_.client().pressKeys("Escape"));
        ASSERT_NO_FATAL_FAILURE(closeWithKeys(mainWithTheKeys()));
    }
};

class LateWindowManagerOnADesktop;

// How the box opens from the list, with the keys and openbox at work, and
// the keys that close it and the list.
struct BoxClosedLate {
    const char* name;
    void (LateWindowManagerOnADesktop::*open)(const ShownWindow& list);
    QStringList closingKeys;
};
void PrintTo(const BoxClosedLate& c, std::ostream* out) { *out << c.name; }

class LateWindowManagerOnADesktop : public KeysBackOnADesktop, public ::testing::WithParamInterface<BoxClosedLate> {
public:
    // The list's own menu, opened with the right button on the patient's
    // row, and its Edit chosen by its letter: the patient editor.
    void editedFromTheMenu(const ShownWindow& list) {
        const QPoint row = list.inner.topLeft() + QPoint(80, 112);
        // The menu covers the empty rows below the patient's once it shows.
        const QRect below(row + QPoint(20, 40), QSize(80, 80));
        const QImage empty = desktop_.client().grab(below);
        desktop_.client().rightClick(row);
        ASSERT_TRUE(XDesktop::waitFor([&] { return desktop_.client().grab(below) != empty; }))
            << "the right button opened no menu";
        ASSERT_TRUE(desktop_.client().pressKeys("e"));
        ASSERT_TRUE(dialogShown("Edit")) << "Edit on the menu opened no editor";
    }
    // The patient chosen with the keys and edited with F2.
    void editedWithF2(const ShownWindow&) {
        ASSERT_TRUE(pressInTurn({"Down", "F2"}));
        ASSERT_TRUE(dialogShown("Edit")) << "F2 opened no editor";
    }
    // The patient chosen with the keys, and Delete: the program asks.
    void askedToDelete(const ShownWindow&) {
        ASSERT_TRUE(pressInTurn({"Down", "Delete"}));
        ASSERT_TRUE(dialogShown("Veltrano")) << "Delete asked nothing";
    }
};

}  // namespace

TEST_P(LateWindowManagerOnADesktop, TheKeysComeBackToTheMainWindowWithoutAClick) {
    const BoxClosedLate& box = GetParam();
    start();
    const ShownWindow main = mainReady();
    ASSERT_TRUE(main.found()) << "the main window never had the keys";
    const std::optional<ShownWindow> list = patientListByKeys();
    ASSERT_TRUE(list) << "Ctrl+M opened no patient list";
    ASSERT_NO_FATAL_FAILURE((this->*box.open)(*list));
    desktop_.windowManagerHeldWhile([&] {
        // Typed while the program is held too: every key reaches the box before
        // the program has closed anything, as it does on a busy machine.
        ASSERT_NO_FATAL_FAILURE(
            heldWhile([&] { ASSERT_TRUE(desktop_.client().pressAtPace(PressedAtOnce(box.closingKeys))); }));
        ASSERT_TRUE(caughtUp(main)) << "a box still stands in front of the main window";
    });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(keysWorkIn(main));
}

INSTANTIATE_TEST_SUITE_P(
    LateWindowManagerOnADesktop, LateWindowManagerOnADesktop,
    ::testing::Values(BoxClosedLate{"MenuItemByItsLetterThenEscEscWhileTheProgramIsHeld", &LateWindowManagerOnADesktop::editedFromTheMenu,
                                    {"Escape", "Escape"}},
                      BoxClosedLate{"F2ThenEscEscWhileTheProgramIsHeld", &LateWindowManagerOnADesktop::editedWithF2,
                                    {"Escape", "Escape"}},
                      BoxClosedLate{"DeleteThenNoAndEscWhileTheProgramIsHeld",
                                    &LateWindowManagerOnADesktop::askedToDelete, {"n", "Escape"}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

class KeysGivenToNoWindowOnADesktop : public KeysBackOnADesktop {
protected:
    KeysGivenToNoWindowOnADesktop() : KeysBackOnADesktop(XDesktop::WindowManager::None) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(KeysBackOnADesktop::SetUp());
        ASSERT_NO_FATAL_FAILURE(
            useTestWindowManager(TestWindowManager::Frames{QMargins(4, 24, 4, 4), QMargins(0, 20, 0, 0)}, false));
    }
};

}  // namespace

// The window system hands the keys to no window, and the window manager
// neither takes them back nor says it answers a frame request, which would
// tell when it has caught up.
TEST_F(KeysGivenToNoWindowOnADesktop, ComeBackToTheMainWindowWithoutAClick) {
    start();
    const ShownWindow main = mainReady();
    ASSERT_TRUE(main.found()) << "the main window never had the keys";
    desktop_.client().giveTheKeysToNoWindow();
    ASSERT_NO_FATAL_FAILURE(keysWorkIn(main));
}

// The person activates another program's window, as its taskbar button does.
// The main window loses the keys, and the program looks where they went once
// openbox has caught up. The keys stay with the other program's window.
TEST_F(KeysBackOnADesktop, StayWithAnotherProgramsWindowThePersonActivated) {
    start();
    const ShownWindow main = mainReady();
    ASSERT_TRUE(main.found()) << "the main window never had the keys";
    // What the program asked of the window manager while it started is done with.
    ASSERT_TRUE(settledWithTheWindowManager(main)) << "the program answered no ping";
    const std::uint32_t other = desktop_.client().openAnotherWindow("Another program");
    desktop_.client().activate(other);
    ASSERT_TRUE(XDesktop::waitFor([&] {
        return desktop_.client().activeWindow() == other && desktop_.client().keyboardFocus() == other;
    })) << "the other program's window never had the keys, or lost them at once";
    ASSERT_TRUE(settledWithTheWindowManager(main)) << "the program answered no ping";
    EXPECT_EQ(desktop_.client().activeWindow(), other) << "the program took the keys back";
    EXPECT_EQ(desktop_.client().keyboardFocus(), other) << "the program took the keys back";
    desktop_.client().activate(main.id);
    ASSERT_NO_FATAL_FAILURE(closeWithKeys(mainWithTheKeys()));
}

// The person minimises the main window, as a taskbar's button does: openbox
// gives the keys to a window of its own, there being no other to give them.
// The window stays minimised, and the keys where openbox left them.
TEST_F(KeysBackOnADesktop, StayAwayFromTheMainWindowThePersonMinimised) {
    start();
    const ShownWindow main = mainReady();
    ASSERT_TRUE(main.found()) << "the main window never had the keys";
    // What the program asked of the window manager while it started is done with.
    ASSERT_TRUE(settledWithTheWindowManager(main)) << "the program answered no ping";
    desktop_.client().minimise(main.id);
    ASSERT_TRUE(XDesktop::waitFor([&] { return !desktop_.client().isShown(main.id); }))
        << "the main window was not minimised";
    ASSERT_TRUE(settledWithTheWindowManager(main)) << "the program answered no ping";
    EXPECT_FALSE(desktop_.client().isShown(main.id)) << "the main window came back by itself";
    EXPECT_NE(desktop_.client().keyboardFocus(), main.id) << "the program took the keys back";
    // openbox draws the frame growing back to its place first.
    desktop_.client().activate(main.id);
    ASSERT_NO_FATAL_FAILURE(closeWithKeys(
        mainWindowWhen([&](const ShownWindow& w) { return hasTheKeys(w) && w.frame == main.frame; })));
}

// The window manager switches windows for the person, who holds Alt and
// presses Tab: it holds the keyboard meanwhile, and names no window active
// for a moment as it moves the keys. The program asks nothing of it then.
TEST_F(KeysBackOnADesktop, StayWithTheWindowManagerWhileItSwitchesWindows) {
    start();
    const ShownWindow main = mainReady();
    ASSERT_TRUE(main.found()) << "the main window never had the keys";
    ASSERT_TRUE(settledWithTheWindowManager(main)) << "the program answered no ping";
    const qsizetype asked = desktop_.client().activationsAsked().size();
    desktop_.client().holdTheKeyboard(true);
    desktop_.client().nameActive(0);
    ASSERT_TRUE(settledWithTheWindowManager(main)) << "the program answered no ping";
    EXPECT_EQ(desktop_.client().activationsAsked().size(), asked)
        << "the program asked for the keys while the keyboard was held";
    // The window manager ends the switch on the window it began on.
    desktop_.client().holdTheKeyboard(false);
    desktop_.client().nameActive(main.id);
    ASSERT_NO_FATAL_FAILURE(closeWithKeys(mainWithTheKeys()));
}
