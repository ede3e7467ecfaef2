// The built program on a desktop with a window manager, worked with the
// keyboard alone: the main window's toolbar reached with F10 or Alt, walked
// with the arrows and pressed with Enter, and left with Esc; Alt+F4 stays the
// window manager's, and a lone Alt works whatever came before it.
#include "tests/desktop/ProgramOnADesktop.h"

#include <functional>
#include <ostream>
#include <string>

namespace {

using namespace desktop_tests;
using testing_support::XClient;

class MainKeysOnADesktop : public ProgramOnADesktop {
protected:
    MainKeysOnADesktop() : ProgramOnADesktop(QSize(1024, 768)) {}

    // Presses each chord in turn; false when one is not on the keyboard.
    bool press(std::initializer_list<const char*> chords) {
        for (const char* chord : chords)
            if (!desktop_.client().pressKeys(QString::fromLatin1(chord))) return false;
        return true;
    }
    // The dialog of that title shows with the keys; Esc closes it and the main
    // window has the keys again.
    void shownThenClosedWithEsc(const QString& title) {
        ASSERT_TRUE(dialogShown(title)) << "no \"" << title.toStdString() << "\" with the keys";
        ASSERT_TRUE(press({"Escape"}));
        ASSERT_TRUE(mainWithTheKeys().found());
    }
};

}  // namespace

// F10 and the arrows reach About past the greyed Print; once the About box is
// gone the keys are out of the toolbar again, so F10 and Enter press Measure;
// Esc leaves the toolbar; Alt alone enters it as F10 does, but not the Alt of
// Alt+F4 or of the quit question's Alt+N.
TEST_F(MainKeysOnADesktop, TheToolbarIsWorkedWithTheKeysAloneAndAltF4StaysTheWindowManagers) {
    preference("Main", "ConfirmExit", "1");
    start();
    ASSERT_TRUE(mainWithTheKeys().found()) << "the main window never had the keys";

    ASSERT_TRUE(press({"F10", "Right", "Right", "Right", "Right", "Right", "Return"}));
    ASSERT_NO_FATAL_FAILURE(shownThenClosedWithEsc("About Veltrano"));

    // Esc in the toolbar leaves it: the next F10 enters it again at Measure.
    ASSERT_TRUE(press({"F10", "Escape", "F10", "Return"}));
    ASSERT_NO_FATAL_FAILURE(shownThenClosedWithEsc("Patient Selection"));

    ASSERT_TRUE(press({"Alt", "Right", "Return"}));  // Open
    ASSERT_NO_FATAL_FAILURE(shownThenClosedWithEsc("Patient Selection"));

    ASSERT_TRUE(press({"Alt+F4"}));
    ASSERT_TRUE(dialogShown("Veltrano")) << "no quit question";
    ASSERT_TRUE(press({"Alt+N"}));
    ASSERT_TRUE(mainWithTheKeys().found());
    // Neither Alt took the keys to the toolbar: F10 does, at Measure.
    ASSERT_TRUE(press({"F10", "Return"}));
    ASSERT_NO_FATAL_FAILURE(shownThenClosedWithEsc("Patient Selection"));

    ASSERT_TRUE(press({"Alt+F4"}));
    ASSERT_TRUE(dialogShown("Veltrano")) << "no quit question";
    ASSERT_TRUE(press({"Alt+Y"}));
    ASSERT_NO_FATAL_FAILURE(waitForTheEnd());
}

namespace {

class ALoneAlt;

// What the person did in the main window's stead just before a lone Alt.
struct BeforeTheAlt {
    const char* name;
    void (ALoneAlt::*did)();
};
void PrintTo(const BeforeTheAlt& before, std::ostream* out) { *out << before.name; }

class ALoneAlt : public MainKeysOnADesktop, public ::testing::WithParamInterface<BeforeTheAlt> {
public:
    // The first start's practice prompt, answered with Enter on OK: the
    // prompt goes with the key still down, and the key is let go while the
    // window system hands the keys from the prompt to the main window, where
    // no program sees it.
    void answeredThePracticePrompt() {
        setting("Practice Info", "Doctor Name", "");
        setting("Practice Info", "Practice Name", "");
        start();
        ASSERT_TRUE(dialogShown("Practice Info")) << "no practice prompt";
        ASSERT_TRUE(press({"D", "r", "Tab", "E", "y", "e", "s", "Tab"}));
        ASSERT_TRUE(desktop_.client().holdKeys("Return"));
        ASSERT_TRUE(XDesktop::waitFor([this] { return !desktop_.client().dialog("Practice Info"); }))
            << "Enter on OK left the prompt";
        desktop_.client().giveTheKeysToNoWindow();
        ASSERT_TRUE(desktop_.client().letGo("Return"));
        desktop_.client().activate(mainWindowWhen([](const ShownWindow&) { return true; }).id);
        ASSERT_TRUE(mainWithTheKeys().found());
    }
    // Alt+Tab to another program's window and back: the window manager holds
    // the keyboard meanwhile, and the program never sees Alt let go.
    void wentToAnotherProgramAndBack() {
        start();
        const ShownWindow main = mainWithTheKeys();
        ASSERT_TRUE(main.found());
        const std::uint32_t other = desktop_.client().openAnotherWindow("Another program");
        ASSERT_TRUE(XDesktop::waitFor([&] { return desktop_.client().activeWindow() == other; }))
            << "the other program's window never had the keys";
        desktop_.client().activate(main.id);
        ASSERT_TRUE(mainWithTheKeys().found());
        ASSERT_TRUE(press({"Alt+Tab"}));
        ASSERT_TRUE(XDesktop::waitFor([&] { return desktop_.client().keyboardFocus() == other; }))
            << "Alt+Tab did not reach the other program";
        ASSERT_TRUE(press({"Alt+Tab"}));
        ASSERT_TRUE(mainWithTheKeys().found()) << "Alt+Tab did not bring the main window back";
    }
    // Alt+F4, and Esc to the quit question. The keys are let go while the
    // window system hands the keys on to the question, where no program
    // sees them go up.
    void keptTheProgram() {
        preference("Main", "ConfirmExit", "1");
        start();
        ASSERT_TRUE(mainWithTheKeys().found());
        ASSERT_TRUE(desktop_.client().holdKeys("Alt+F4"));
        const std::optional<ShownWindow> question = dialogShown("Veltrano");
        ASSERT_TRUE(question) << "no quit question";
        desktop_.client().giveTheKeysToNoWindow();
        ASSERT_TRUE(desktop_.client().letGo("Alt+F4"));
        desktop_.client().activate(question->id);
        ASSERT_TRUE(dialogShown("Veltrano")) << "the question never had the keys again";
        ASSERT_TRUE(press({"Escape"}));
        ASSERT_TRUE(mainWithTheKeys().found());
    }
};

}  // namespace

// Alt pressed and let go with nothing between enters the toolbar at Measure,
// whatever came before it: the arrows then reach About.
TEST_P(ALoneAlt, EntersTheToolbarWhateverCameBefore) {
    ASSERT_NO_FATAL_FAILURE((this->*GetParam().did)());
    ASSERT_TRUE(press({"Alt", "Right", "Right", "Right", "Right", "Right", "Return"}));
    ASSERT_NO_FATAL_FAILURE(shownThenClosedWithEsc("About Veltrano"));
}

INSTANTIATE_TEST_SUITE_P(MainKeysOnADesktop, ALoneAlt,
                         ::testing::Values(BeforeTheAlt{"PracticePrompt", &ALoneAlt::answeredThePracticePrompt},
                                           BeforeTheAlt{"AltTab", &ALoneAlt::wentToAnotherProgramAndBack},
                                           BeforeTheAlt{"QuitQuestionEsc", &ALoneAlt::keptTheProgram}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// What comes between Alt pressed and Alt let go.
struct BetweenTheAlt {
    const char* name;
    std::function<void(XClient&, const ShownWindow&)> happens;
};
void PrintTo(const BetweenTheAlt& between, std::ostream* out) { *out << between.name; }

class AnAltWithSomethingBetween : public MainKeysOnADesktop, public ::testing::WithParamInterface<BetweenTheAlt> {};

}  // namespace

// Alt with another key, a click, or the keyboard taken a while by another
// program (a window manager's binding) is no lone Alt: the toolbar keeps out
// of it, so F10 then enters the toolbar at Measure and Enter presses it.
TEST_P(AnAltWithSomethingBetween, LeavesTheToolbarAlone) {
    start();
    const ShownWindow main = mainWithTheKeys();
    ASSERT_TRUE(main.found());
    ASSERT_TRUE(desktop_.client().holdKeys("Alt"));
    GetParam().happens(desktop_.client(), main);
    ASSERT_TRUE(desktop_.client().letGo("Alt"));
    ASSERT_TRUE(mainWithTheKeys().found());
    ASSERT_TRUE(press({"F10", "Return"}));
    ASSERT_NO_FATAL_FAILURE(shownThenClosedWithEsc("Patient Selection"));
}

INSTANTIATE_TEST_SUITE_P(
    MainKeysOnADesktop, AnAltWithSomethingBetween,
    ::testing::Values(
        BetweenTheAlt{"AnotherKey", [](XClient& x, const ShownWindow&) { ASSERT_TRUE(x.pressKeys("Shift")); }},
        BetweenTheAlt{"AClick", [](XClient& x, const ShownWindow& w) { x.click(w.inner.center()); }},
        BetweenTheAlt{"AGrab", [](XClient& x, const ShownWindow&) { x.grabTheKeyboardAWhile(); }}),
    [](const auto& info) { return std::string(info.param.name); });
