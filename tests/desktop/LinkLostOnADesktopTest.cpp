// The built program on a desktop, the instrument unplugged while a session is
// open and idle: the panel tells the fault once. The person answers the
// message and at once presses 1X again, while the program is held a moment,
// as a machine hard at work holds it: the answer and the press reach it in
// one go. The press finds measuring out of use and tells nothing more; a
// session with a reading stays with it, one without readings closes.
#include "tests/desktop/ProgramOnADesktop.h"

#include <ostream>
#include <string>

namespace {

using namespace desktop_tests;

struct AnswerAndPress {
    const char* name;
    bool quick;        // a quick session (Ctrl+Q), else the patient's
    bool withReading;  // one reading taken with a click on 1X, which keeps the keys
    bool clickOK;      // the message answered with a click on its OK, else with Enter
    bool enterOn1X;    // 1X pressed again with Enter, its keys on it; else clicked
};
void PrintTo(const AnswerAndPress& c, std::ostream* out) { *out << c.name; }

class LinkLostOnADesktop : public ProgramWithOnePatient, public ::testing::WithParamInterface<AnswerAndPress> {
protected:
    QString sessionTitle() const {
        return GetParam().quick ? QStringLiteral("Veltrano - Quick mode") : QStringLiteral("Veltrano - Measuring Roe, John");
    }

    // The session open, the instrument tested, a reading taken if the case
    // has one and the panel idle after it.
    void openTheSession(const ShownWindow& main) {
        if (GetParam().quick) {
            ASSERT_TRUE(desktop_.client().pressKeys("Ctrl+Q"));
        } else {
            ASSERT_TRUE(patientListByKeys()) << "Ctrl+M opened no patient list";
            ASSERT_TRUE(pressInTurn({"Down", "Return"}));
        }
        ASSERT_TRUE(titled(sessionTitle())) << "no session opened";
        ASSERT_TRUE(panelTestedTheInstrument()) << "the panel never tested the instrument";
        if (!GetParam().withReading) return;
        ASSERT_NO_FATAL_FAILURE(takeAReadingWith1X(main));
    }

    // What the person does while the program is held: the answer, then 1X.
    void answerAndPress1X(const ShownWindow& main, const ShownWindow& message) {
        if (GetParam().clickOK)
            desktop_.client().click(messageOK(message));
        else
            ASSERT_TRUE(desktop_.client().pressKeys("Return"));
        if (GetParam().enterOn1X)
            ASSERT_TRUE(desktop_.client().pressKeys("Return"));
        else
            desktop_.client().click(panelOneMeasure(main).center());
    }
};

}  // namespace

TEST_P(LinkLostOnADesktop, TheAnswerAndAPressOf1XTogetherTellTheFaultOnce) {
    startWithAFitInstrument();
    const ShownWindow main = mainReady();
    ASSERT_TRUE(main.found()) << "the main window never had the keys";
    ASSERT_NO_FATAL_FAILURE(openTheSession(main));

    instrument_->onInstrument([](testing_support::InstrumentSimulator& s) { s.hangUp(); });
    const std::optional<ShownWindow> fault = dialogShown("Veltrano");
    ASSERT_TRUE(fault) << "the unplugged instrument was not told";
    ASSERT_NO_FATAL_FAILURE(heldWhile([&] { ASSERT_NO_FATAL_FAILURE(answerAndPress1X(main, *fault)); }));

    EXPECT_EQ(furtherMessages(main, {fault->id}), 0) << "the fault is told once";
    if (GetParam().withReading) {
        EXPECT_TRUE(titled(sessionTitle())) << "the session with its reading stays";
        EXPECT_FALSE(drawnInUse(panelOneMeasure(main))) << "1X stays out of use";
    } else {
        EXPECT_TRUE(titled("Veltrano")) << "the session without readings closes";
    }
}

INSTANTIATE_TEST_SUITE_P(
    LinkLostOnADesktop, LinkLostOnADesktop,
    ::testing::Values(AnswerAndPress{"PatientsReadingEnterThen1XClicked", false, true, false, false},
                      AnswerAndPress{"QuickReadingEnterThenEnterOn1X", true, true, false, true},
                      AnswerAndPress{"QuickWithoutReadingsOKClickedThen1XClicked", true, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });
