// The built program on a desktop, a box opened and closed by keys that reach
// the program together: typed while the program was held for a moment, as a
// machine hard at work holds it, or sent in one burst. The box comes and goes
// before the window manager has handed it the keys. Once it is gone the keys
// work in the window it came from, as the person sees it: its shortcuts, its
// Enter and Esc, and no key reaches a window that is no longer shown.
#include "tests/desktop/ProgramOnADesktop.h"
#include "tests/support/DatabaseFiles.h"

#include <chrono>
#include <ostream>

namespace {

using namespace desktop_tests;
using std::chrono::milliseconds;
using testing_support::PacedPress;
using testing_support::PressedAtOnce;

struct BoxOpenedAndClosed {
    const char* what;
    QList<PacedPress> keys;
    bool held;  // typed while the program was held; else in one burst
};

void PrintTo(const BoxOpenedAndClosed& c, std::ostream* out) { *out << c.what; }

class KeysAfterABoxOnADesktop : public ProgramWithOnePatient,
                                public ::testing::WithParamInterface<BoxOpenedAndClosed> {
protected:
    QStringList patients() { return testing_db::firstColumnOf(databaseFile(), "SELECT Name FROM Patients"); }
};

}  // namespace

// Delete then asks about no patient (the list that chose one is gone), and
// Ctrl+M opens the patient list with the keys.
TEST_P(KeysAfterABoxOnADesktop, TheKeysWorkInTheMainWindowOnceTheListIsGone) {
    start();
    const ShownWindow main = mainReady();
    ASSERT_TRUE(main.found()) << "the main window never had the keys";
    const auto type = [&] { ASSERT_TRUE(desktop_.client().pressAtPace(GetParam().keys)); };
    if (GetParam().held)
        ASSERT_NO_FATAL_FAILURE(heldWhile(type));
    else
        ASSERT_NO_FATAL_FAILURE(type());
    ASSERT_TRUE(caughtUp(main)) << "a box still stands in front of the main window";
    ASSERT_TRUE(desktop_.client().pressKeys("Delete"));
    ASSERT_TRUE(patientListByKeys()) << "Ctrl+M opened no patient list";
    ASSERT_TRUE(desktop_.client().pressKeys("Escape"));
    ASSERT_NO_FATAL_FAILURE(closeWithKeys(mainWithTheKeys()));
    EXPECT_EQ(patients(), QStringList({"Roe, John"}));
}

INSTANTIATE_TEST_SUITE_P(
    TypedTogether, KeysAfterABoxOnADesktop,
    ::testing::Values(
        // Ctrl+O, and Esc 150 ms later, while the program was held.
        BoxOpenedAndClosed{"OpenAndEscWhileHeld",
                           {{"Ctrl+O", milliseconds(0), milliseconds(80)}, {"Escape", milliseconds(150), milliseconds(80)}},
                           true},
        // Ctrl+M and Esc, each down 10 ms, 10 ms apart, in one burst.
        BoxOpenedAndClosed{"MeasureAndEscAtOnce",
                           {{"Ctrl+M", milliseconds(0), milliseconds(10)}, {"Escape", milliseconds(10), milliseconds(10)}},
                           false},
        // Ctrl+O and Esc at the same moment, in one burst.
        BoxOpenedAndClosed{"OpenAndEscTogether",
                           {{"Ctrl+O", milliseconds(0), milliseconds(0)}, {"Escape", milliseconds(0), milliseconds(0)}},
                           false}),
    [](const ::testing::TestParamInfo<BoxOpenedAndClosed>& info) { return std::string(info.param.what); });

namespace {

class KeysAfterAnAnswerOnADesktop : public ProgramOnADesktop {
protected:
    KeysAfterAnAnswerOnADesktop() : ProgramOnADesktop(QSize(1024, 768)) {}

    // The patient list of "Roe, John" (number 1001) and "Smith, Anna", with
    // the keys, the instrument one that takes readings.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProgramOnADesktop::SetUp());
        ASSERT_NO_FATAL_FAILURE(databaseWith({QStringLiteral("Roe, John"), QStringLiteral("Smith, Anna")}));
        ASSERT_NO_FATAL_FAILURE(numberThePatient("Roe, John", "1001"));
        startWithAFitInstrument();
        ASSERT_TRUE(mainReady().found()) << "the main window never had the keys";
    }
};

}  // namespace

// A scanner sends Ctrl+M, the patient's number and Enter twice as one burst:
// the list opens, finds the patient and measures them. The session's panel
// takes the keys (Esc cancels it), and then the main window (Ctrl+M opens
// the list again).
TEST_F(KeysAfterAnAnswerOnADesktop, AScannedSessionLeavesTheKeysWorking) {
    ASSERT_TRUE(desktop_.client().pressAtPace(PressedAtOnce({"Ctrl+M", "1", "0", "0", "1", "Return", "Return"})));
    ASSERT_TRUE(titled(QStringLiteral("Veltrano - Measuring Roe, John"))) << "no session opened for Roe, John";
    ASSERT_TRUE(panelTestedTheInstrument()) << "the panel never tested the instrument";
    ASSERT_TRUE(desktop_.client().pressKeys("Escape"));  // the session's Cancel, with no readings
    ASSERT_TRUE(titled(QStringLiteral("Veltrano"))) << "Esc did not cancel the session";
    ASSERT_TRUE(patientListByKeys()) << "Ctrl+M opened no patient list";
    ASSERT_TRUE(desktop_.client().pressKeys("Escape"));
    ASSERT_NO_FATAL_FAILURE(closeWithKeys(mainWithTheKeys()));
}

// The delete question answered with its letter, and a name typed on at a
// person's pace 30 ms after the letter is let go: every letter reaches the
// list behind the question, which finds the patient; the first Enter leaves
// the search and the second measures the patient.
TEST_F(KeysAfterAnAnswerOnADesktop, KeysTypedAfterAQuestionIsAnsweredReachTheWindowBehind) {
    ASSERT_TRUE(patientListByKeys()) << "Ctrl+M opened no patient list";
    ASSERT_TRUE(desktop_.client().pressKeys("Down")) << "Smith, Anna chosen";
    ASSERT_TRUE(desktop_.client().pressKeys("Delete"));
    ASSERT_TRUE(dialogShown("Veltrano")) << "Delete asked nothing";
    QList<PacedPress> keys{{"y", milliseconds(0), milliseconds(60)}};
    for (const char* key : {"r", "o", "e", "Return", "Return"}) keys.append({key, milliseconds(keys.size() == 1 ? 30 : 70), milliseconds(50)});
    ASSERT_TRUE(desktop_.client().pressAtPace(keys));
    ASSERT_NO_FATAL_FAILURE(cancelTheSessionOf("Roe, John"));
    EXPECT_EQ(testing_db::firstColumnOf(databaseFile(), "SELECT Name FROM Patients"), QStringList({"Roe, John"}));
}

// The delete question answered with its letter and gone, Esc, typed with the
// answer, is read by the program only after it: the window system sent it to
// the question, which the program has destroyed since. It reaches the list
// behind, which closes.
TEST_F(KeysAfterAnAnswerOnADesktop, AKeyReadOnceItsBoxIsGoneReachesTheWindowBehind) {
    const std::optional<ShownWindow> list = patientListByKeys();
    ASSERT_TRUE(list) << "Ctrl+M opened no patient list";
    ASSERT_TRUE(desktop_.client().pressKeys("Down")) << "Smith, Anna chosen";
    ASSERT_TRUE(desktop_.client().pressKeys("Delete"));
    const std::optional<ShownWindow> question = dialogShown("Veltrano");
    ASSERT_TRUE(question) << "Delete asked nothing";
    ASSERT_TRUE(desktop_.client().pressKeys("n"));
    ASSERT_TRUE(dialogShown("Patient Selection")) << "the list did not get the keys back";
    ASSERT_TRUE(desktop_.client().pressForAGoneWindow("Escape", question->id, list->id));
    ASSERT_TRUE(XDesktop::waitFor([&] { return !desktop_.client().isShown(list->id); })) << "Esc did not close the list";
    ASSERT_NO_FATAL_FAILURE(closeWithKeys(mainWithTheKeys()));
    EXPECT_EQ(testing_db::firstColumnOf(databaseFile(), "SELECT Name FROM Patients"),
              QStringList({"Roe, John", "Smith, Anna"}));
}
