// The built program on a desktop with a window manager, a patient's session
// worked with the pointer: Tab Tab pressed while a reading runs that the
// instrument refuses are kept through the message that says so, answered
// with a click on its OK as with Enter, and end where the same keys end from
// 1X with the panel idle. A click that puts the keys somewhere else while
// they wait still drops them.
#include "tests/desktop/ProgramOnADesktop.h"

#include <optional>
#include <ostream>
#include <string>

namespace {

using namespace desktop_tests;

// How the person answers "No measurement taken.", and whether About was
// clicked on the toolbar (and closed with Esc) while the reading ran.
struct Course {
    const char* name;
    bool aboutClicked;
    bool messageClicked;
    bool enterAsksToCancel;  // else Enter presses 1X: a reading
};
void PrintTo(const Course& c, std::ostream* out) { *out << c.name; }

class KeptKeysOnADesktop : public ProgramOnADesktop, public ::testing::WithParamInterface<Course> {
protected:
    KeptKeysOnADesktop() : ProgramOnADesktop(QSize(1024, 768)) {}

    bool instrumentHoldsItsReply() {
        bool holds = false;
        instrument_->onInstrument([&](testing_support::InstrumentSimulator& s) { holds = s.holdingReply(); });
        return holds;
    }
    // The panel's Cancel in the main window's own area, as it shows on this
    // desktop: at the panel's foot.
    static QRect cancel(const ShownWindow& main) {
        return {QPoint(main.inner.left() + 154, main.inner.bottom() - 47), QSize(120, 40)};
    }
    // 1X and Cancel show in use: no reading runs, and the panel is done with
    // the head rest after it.
    bool panelIdle(const ShownWindow& main) { return drawnInUse(panelOneMeasure(main)) && drawnInUse(cancel(main)); }

    // "Doe, Jane" in the database; Measure clicked on the toolbar, her name
    // typed in the list, Enter to end the search and Enter on Measure.
    void openHerSession(ShownWindow& main) {
        ASSERT_NO_FATAL_FAILURE(databaseWith({QStringLiteral("Doe, Jane")}));
        startWithAFitInstrument();
        std::optional<QPoint> measure;
        main = mainWindowWhen([&](const ShownWindow& w) { return (measure = toolbarButton(w, 1)).has_value(); });
        ASSERT_TRUE(measure) << "no Measure on the toolbar";
        desktop_.client().click(*measure);
        ASSERT_TRUE(dialogShown("Patient Selection")) << "no patient list";
        ASSERT_TRUE(pressInTurn({"D", "o", "e", "Return", "Return"}));
        ASSERT_TRUE(titled("Veltrano - Measuring Doe, Jane")) << "no session for her";
        ASSERT_TRUE(panelTestedTheInstrument()) << "the panel never tested the instrument";
    }
};

}  // namespace

// The session holds a reading that a click on 1X took; a click on 1X starts
// the next, which the instrument refuses (code 65) once Tab Tab are in.
TEST_P(KeptKeysOnADesktop, TabTabDuringARefusedReadingEndWhereTheyEndFrom1X) {
    const Course& course = GetParam();
    ShownWindow main;
    ASSERT_NO_FATAL_FAILURE(openHerSession(main));
    desktop_.client().click(panelOneMeasure(main).center());
    // The panel reads the head rest once the instrument is home again, the
    // whole window greyed meanwhile; then 1X and Cancel are drawn in use.
    ASSERT_TRUE(headrestAskedAfter("remotemeas")) << "the click on 1X took no reading";
    ASSERT_TRUE(XDesktop::waitFor([&] { return panelIdle(main); })) << "the first reading never ended";

    instrument_->onInstrument([](testing_support::InstrumentSimulator& s) {
        s.answer("remotemeas", {{10, "code,62\r"}, {60, "code,65\r"}});
        s.holdReply("remotemeas");
    });
    desktop_.client().click(panelOneMeasure(main).center());
    ASSERT_TRUE(XDesktop::waitFor([&] { return instrumentHoldsItsReply(); })) << "the click on 1X took no reading";
    ASSERT_TRUE(pressInTurn({"Tab", "Tab"}));
    std::optional<QPoint> about;
    ASSERT_TRUE(XDesktop::waitFor([&] { return (about = toolbarButton(main, 7)).has_value(); })) << "no About";
    if (course.aboutClicked) {
        desktop_.client().click(*about);
        ASSERT_TRUE(dialogShown("About Veltrano")) << "About did not open";
        ASSERT_TRUE(desktop_.client().pressKeys("Escape"));
        ASSERT_TRUE(XDesktop::waitFor([&] { return hasTheKeys(main); })) << "About did not close";
    } else {
        // The pointer rests on About, which brightens once the program has
        // taken in every key before it: the Tabs come before the refusal.
        desktop_.client().pointAt(*about);
        ASSERT_TRUE(XDesktop::waitFor([&] { return toolbarButtonHot(main, 7); })) << "About never brightened";
    }
    instrument_->onInstrument([](testing_support::InstrumentSimulator& s) { s.releaseHeldReply(); });

    const std::optional<ShownWindow> message = dialogShown("Veltrano");
    ASSERT_TRUE(message) << "no \"No measurement taken.\"";
    if (course.messageClicked) {
        desktop_.client().click(messageOK(*message));
    } else {
        ASSERT_TRUE(desktop_.client().pressKeys("Return"));
    }
    ASSERT_TRUE(XDesktop::waitFor([&] { return !desktop_.client().isShown(message->id); }))
        << "the message was not answered";
    // 1X and Cancel were drawn out of use while the reading ran (the window
    // was drawn again since, About with it): in use again, the panel is done
    // with the head rest after the refusal.
    ASSERT_TRUE(XDesktop::waitFor([&] { return panelIdle(main) && hasTheKeys(main); }))
        << "the panel never came back with the keys";
    EXPECT_EQ(readingsAsked(), 2);

    ASSERT_TRUE(desktop_.client().pressKeys("Return"));
    // A question takes the keys; the floating message of a reading does not.
    bool asked = false;
    ASSERT_TRUE(XDesktop::waitFor([&] {
        const std::optional<ShownWindow> question = desktop_.client().dialog("Veltrano");
        asked = question && desktop_.client().activeWindow() == question->id;
        return asked || readingsAsked() > 2;
    })) << "Enter did nothing";
    if (course.enterAsksToCancel) {
        EXPECT_EQ(readingsAsked(), 2) << "Enter took a reading";
        ASSERT_TRUE(asked) << "Enter asked nothing";
        // Yes to "Are you sure you want to cancel?" ends the session.
        ASSERT_TRUE(desktop_.client().pressKeys("Alt+Y"));
        EXPECT_TRUE(titled("Veltrano")) << "the question was not the Cancel question";
    } else {
        EXPECT_FALSE(asked) << "Enter asked a question";
        EXPECT_EQ(readingsAsked(), 3) << "Enter on 1X took no reading";
    }
}

INSTANTIATE_TEST_SUITE_P(
    KeptKeysOnADesktop, KeptKeysOnADesktop,
    ::testing::Values(Course{"MessageClicked", false, true, true}, Course{"MessageAnsweredWithEnter", false, false, true},
                      // A click on About takes the keys there: the Tabs go
                      // with it, and the keys are back on 1X once About is.
                      Course{"AboutClickedDuringTheReading", true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });
