// The built program on a desktop with a window manager, worked with the
// keyboard alone: the main window's toolbar reached with F10 or Alt, walked
// with the arrows and pressed with Enter, and left with Esc; Alt+F4 stays the
// window manager's.
#include "tests/desktop/ProgramOnADesktop.h"

namespace {

using namespace desktop_tests;

class MainKeysOnADesktop : public ProgramOnADesktop {
protected:
    MainKeysOnADesktop() : ProgramOnADesktop(QSize(1024, 768)) {}

    // The main window once it has the keys again.
    ShownWindow mainWithTheKeys() {
        return mainWindowWhen([this](const ShownWindow& w) {
            return desktop_.client().activeWindow() == w.id && desktop_.client().keyboardFocus() == w.id;
        });
    }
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
