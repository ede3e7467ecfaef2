// The built program on a desktop, the instrument unplugged while a session is
// open and idle: the panel tells the fault once. The person answers the
// message and at once presses 1X again, while the program is held a moment,
// as a machine hard at work holds it: the answer and the press reach it in
// one go. The press finds measuring out of use and tells nothing more; a
// session with a reading stays with it, one without readings closes.
#include "tests/desktop/ProgramOnADesktop.h"

#include <QSet>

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
        desktop_.client().click(panelOneMeasure(main).center());
        ASSERT_TRUE(headrestAskedAfter("remotemeas")) << "the click on 1X took no reading";
        // 1X is drawn in use once the panel is done with the head rest after the reading.
        ASSERT_TRUE(XDesktop::waitFor([&] { return drawnInUse(panelOneMeasure(main)); }))
            << "the reading never ended";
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

    // The messages shown after those in `seen`, each answered with Enter as it
    // comes, until the program has taken in everything: the pointer resting
    // on About brightens it once no box stands in front of the main window
    // and every key and click before has been handled.
    int furtherMessages(const ShownWindow& main, QSet<std::uint32_t> seen) {
        const std::optional<QPoint> about = toolbarButton(main, 7);
        EXPECT_TRUE(about) << "no About on the toolbar";
        if (!about) return -1;
        const qsizetype before = seen.size();
        int nudge = 0;
        const bool caughtUp = XDesktop::waitFor([&] {
            if (const std::optional<ShownWindow> box = desktop_.client().dialog("Veltrano")) {
                if (hasTheKeys(*box) && !seen.contains(box->id)) {
                    seen.insert(box->id);
                    EXPECT_TRUE(desktop_.client().pressKeys("Return"));
                }
                return false;
            }
            // A move of the pointer each look, so that the button hears of it
            // also once a box over it has gone.
            desktop_.client().pointAt(*about + QPoint(++nudge % 2, 0));
            return toolbarButtonHot(main, 7);
        });
        EXPECT_TRUE(caughtUp) << "About never brightened";
        return int(seen.size() - before);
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
