// The built program on a desktop, keys held for seconds while every core of
// the machine is hard at work: the window system sends a key's repeats as a
// release and a press with one time stamp, and however many of them the
// toolkit fails to mark, the key acts once: 1X takes one reading, and Enter
// held on a button that opens a window (a question, a list, the about box)
// leaves that window waiting for the person, whatever was chosen there before,
// as Enter held on a dialog's OK leaves the window the dialog came from.
#include "tests/desktop/ProgramOnADesktop.h"
#include "database/engine/Database.h"
#include "tests/support/BusyMachine.h"
#include "tests/support/DatabaseFiles.h"

#include <QThread>

#include <chrono>
#include <optional>

namespace {

using namespace desktop_tests;

using testing_support::BusyMachine;

// How long the person keeps the key down once the reading it took is over:
// the repeats of those seconds come to the panel back in use.
constexpr unsigned long kHeldOnMs = 3000;

// The program on a desktop with its instrument, worked with the keys.
class ProgramWithHeldKeys : public ProgramOnADesktop {
protected:
    ProgramWithHeldKeys() : ProgramOnADesktop(QSize(1024, 768)) {}
};

class HeldKeysOnADesktop : public ProgramWithHeldKeys, public ::testing::WithParamInterface<const char*> {};

}  // namespace

TEST_P(HeldKeysOnADesktop, AKeyHeldOn1XTakesOneReading) {
    const QString key = QString::fromLatin1(GetParam());
    startWithAFitInstrument();
    ASSERT_TRUE(mainWithTheKeys().found()) << "the main window never had the keys";
    ASSERT_TRUE(desktop_.client().pressKeys("Ctrl+Q"));
    ASSERT_TRUE(titled("Veltrano - Quick mode")) << "no quick session";
    ASSERT_TRUE(panelTestedTheInstrument()) << "the panel never tested the instrument";
    // The panel opens with the keys on itself: the right eye's list, the
    // left eye's, then 1X.
    ASSERT_TRUE(pressInTurn({"Tab", "Tab", "Tab"}));
    {
        const BusyMachine busy;
        ASSERT_TRUE(desktop_.client().holdKeys(key));
        // Enter takes its reading as it goes down, Space as it is let go.
        if (key == "Return") {
            ASSERT_TRUE(headrestAskedAfter("remotemeas")) << "Enter took no reading";
        }
        QThread::msleep(kHeldOnMs);
        ASSERT_TRUE(desktop_.client().letGo(key));
    }
    ASSERT_TRUE(headrestAskedAfter("remotemeas")) << "the key took no reading";
    // Esc does nothing while the panel is out of use (a reading, the head
    // rest read after it): pressed until the session ends, it ends it once no
    // reading is under way.
    EXPECT_TRUE(XDesktop::waitFor([this] {
        return desktop_.client().pressKeys("Escape") && desktop_.client().mainWindows("Veltrano").size() == 1;
    })) << "the session never ended";
    EXPECT_EQ(readingsAsked(), 1);
}

INSTANTIATE_TEST_SUITE_P(EnterAndSpace, HeldKeysOnADesktop, ::testing::Values("Return", "space"));

namespace {

// The program on a file holding one patient, whom the patient list has
// chosen before: a list that takes a repeat of Enter as a choice would take
// that patient.
class EnterHeldAcrossWindows : public ProgramWithHeldKeys {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProgramWithHeldKeys::SetUp());
        ASSERT_NO_FATAL_FAILURE(databaseWith({QStringLiteral("Roe, John")}));
    }

    // The program with the keys on its main window, the patient chosen on
    // the list with the keys and the list left with Esc: the list keeps its
    // choice for its next use.
    void startWithThePatientChosenOnTheList() {
        startWithAFitInstrument();
        ASSERT_TRUE(mainReady().found()) << "the main window never had the keys";
        ASSERT_TRUE(patientListByKeys()) << "Ctrl+M opened no patient list";
        ASSERT_TRUE(pressInTurn({"Down", "Escape"}));
        ASSERT_TRUE(mainWithTheKeys().found()) << "Esc did not leave the list";
    }
    // Enter held down on what has the keys, the machine hard at work, with
    // `pressed` waiting for what its first press opens.
    void holdEnter(const std::function<bool()>& pressed) {
        const BusyMachine busy;
        ASSERT_TRUE(desktop_.client().holdKeys("Return"));
        EXPECT_TRUE(pressed()) << "Enter opened nothing";
        QThread::msleep(kHeldOnMs);
        ASSERT_TRUE(desktop_.client().letGo("Return"));
    }
    // The dialog shows with the keys once the key is let go: its repeats
    // pressed nothing there. (Were they to, it would be gone by now.)
    bool dialogHasTheKeys(const QString& title) {
        const std::optional<ShownWindow> shown = desktop_.client().dialog(title);
        return shown && desktop_.client().activeWindow() == shown->id;
    }
    bool instrumentTold(const QByteArray& command) { return instrumentCommands().contains(command); }
};

}  // namespace

// Enter held on the toolbar's Measure: the patient list opens and waits; no
// session starts for the patient it chose before.
TEST_F(EnterHeldAcrossWindows, OnMeasureTheListWaits) {
    ASSERT_NO_FATAL_FAILURE(startWithThePatientChosenOnTheList());
    ASSERT_TRUE(desktop_.client().pressKeys("F10"));
    ASSERT_NO_FATAL_FAILURE(holdEnter([this] { return dialogShown("Patient Selection").has_value(); }));
    EXPECT_TRUE(dialogHasTheKeys("Patient Selection")) << "the list did not wait";
    ASSERT_TRUE(desktop_.client().pressKeys("Escape"));
    const ShownWindow main = mainWithTheKeys();
    ASSERT_TRUE(main.found());
    EXPECT_TRUE(desktop_.client().mainWindows("Veltrano").size() == 1) << "a session opened";
    EXPECT_FALSE(instrumentTold("status")) << "a measuring panel tested the instrument";
}

// Enter held on the about box's toolbar button: the box opens and waits;
// Enter then closes it, and nothing else happens.
TEST_F(EnterHeldAcrossWindows, OnAboutTheBoxWaits) {
    start();
    ASSERT_TRUE(mainReady().found()) << "the main window never had the keys";
    ASSERT_TRUE(pressInTurn({"F10", "Right", "Right", "Right", "Right", "Right"}));
    ASSERT_NO_FATAL_FAILURE(holdEnter([this] { return dialogShown("About Veltrano").has_value(); }));
    EXPECT_TRUE(dialogHasTheKeys("About Veltrano")) << "the about box did not wait";
    ASSERT_TRUE(desktop_.client().pressKeys("Return"));
    ASSERT_TRUE(mainWithTheKeys().found()) << "Enter left the about box open";
    EXPECT_FALSE(desktop_.client().dialog("About Veltrano")) << "the about box opened again";
}

// Enter held on the quick session's "Do you wish to save this data?": its
// Yes opens the patient list, which waits; left with Esc, it chose no one,
// and the session keeps its readings until it is cancelled, unstored.
TEST_F(EnterHeldAcrossWindows, OnTheSaveQuestionTheListWaits) {
    ASSERT_NO_FATAL_FAILURE(startWithThePatientChosenOnTheList());
    ASSERT_TRUE(desktop_.client().pressKeys("Ctrl+Q"));
    ASSERT_TRUE(titled("Veltrano - Quick mode")) << "no quick session";
    ASSERT_TRUE(panelTestedTheInstrument()) << "the panel never tested the instrument";
    // The right eye's list, the left eye's, 1X: a reading.
    ASSERT_TRUE(pressInTurn({"Tab", "Tab", "Tab", "Return"}));
    ASSERT_TRUE(headrestAskedAfter("remotemeas")) << "Enter on 1X took no reading";
    // Done, clicked once the panel is back in use.
    ASSERT_TRUE(XDesktop::waitFor([this] {
        if (dialogHasTheKeys("Veltrano")) return true;
        const QList<ShownWindow> session = desktop_.client().mainWindows("Veltrano - Quick mode");
        if (session.size() == 1) desktop_.client().click(panelDone(session.first()));
        return false;
    })) << "Done never asked to save";
    ASSERT_NO_FATAL_FAILURE(holdEnter([this] { return dialogShown("Patient Selection").has_value(); }));
    EXPECT_TRUE(dialogHasTheKeys("Patient Selection")) << "the list did not wait";
    ASSERT_TRUE(desktop_.client().pressKeys("Escape"));
    EXPECT_TRUE(XDesktop::waitFor([this] {
        const QList<ShownWindow> session = desktop_.client().mainWindows("Veltrano - Quick mode");
        return session.size() == 1 && desktop_.client().activeWindow() == session.first().id;
    })) << "the session did not keep its readings";
    ASSERT_TRUE(desktop_.client().pressKeys("Escape"));  // the session's Cancel
    const ShownWindow main = mainReady();
    ASSERT_TRUE(main.found()) << "Esc did not cancel the session";
    ASSERT_NO_FATAL_FAILURE(closeWithKeys(main));
    // The file's check, its patients and its measures.
    EXPECT_EQ(testing_db::fileState(databaseFile()).join(' ').toStdString(), "ok 1 0") << "readings were stored";
}

// Enter held on the Demo Puff dialog's Demo: one puff.
TEST_F(EnterHeldAcrossWindows, OnDemoOnePuff) {
    startWithAFitInstrument();
    ASSERT_TRUE(mainReady().found()) << "the main window never had the keys";
    ASSERT_TRUE(pressInTurn({"F10", "Right", "Right", "Right", "Return"}));
    const std::optional<ShownWindow> dialog = dialogShown("Demo Puff");
    ASSERT_TRUE(dialog) << "no Demo Puff dialog";
    ASSERT_NO_FATAL_FAILURE(holdEnter([this] { return XDesktop::waitFor([this] { return instrumentTold("demopuff"); }); }));
    // Close, clicked once the puff is over (it is out of use meanwhile),
    // comes after every repeat of the key.
    const QPoint close(dialog->inner.right() - 40, dialog->inner.bottom() - 20);
    ASSERT_TRUE(XDesktop::waitFor([&] {
        if (!desktop_.client().dialog("Demo Puff")) return true;
        desktop_.client().click(close);
        return false;
    })) << "Close did not close the dialog";
    EXPECT_EQ(instrumentCommands().count("demopuff"), 1);
}

// Enter held on the patient editor's OK: the editor stores the new patient
// and closes, and the list it came from waits with the keys, the new patient
// chosen there; no session opens for them. Enter pressed again then measures
// the patient chosen: the new one.
TEST_F(EnterHeldAcrossWindows, OnThePatientEditorsOKTheListWaits) {
    ASSERT_NO_FATAL_FAILURE(startWithThePatientChosenOnTheList());
    ASSERT_TRUE(patientListByKeys()) << "Ctrl+M opened no patient list";
    ASSERT_TRUE(desktop_.client().pressKeys("Insert"));
    ASSERT_TRUE(dialogShown("New Patient")) << "Insert on the list opened no patient editor";
    // The last name, the first name, then Shift+Tab back past the last name
    // and Cancel to OK.
    ASSERT_TRUE(pressInTurn({"d", "o", "e", "Tab", "j", "a", "n", "e", "Shift+Tab", "Shift+Tab", "Shift+Tab"}));
    ASSERT_NO_FATAL_FAILURE(holdEnter([this] {
        return XDesktop::waitFor([this] { return !desktop_.client().dialog("New Patient"); });
    }));
    EXPECT_TRUE(dialogHasTheKeys("Patient Selection")) << "the list did not wait";
    EXPECT_EQ(desktop_.client().mainWindows("Veltrano").size(), 1) << "a session opened";
    EXPECT_FALSE(instrumentTold("status")) << "a measuring panel tested the instrument";
    ASSERT_TRUE(desktop_.client().pressKeys("Return"));  // measures the patient chosen
    ASSERT_NO_FATAL_FAILURE(cancelTheSessionOf("Doe, Jane"));
    // The file's check, its patients and its measures: the new patient
    // once beside "Roe, John".
    EXPECT_EQ(testing_db::fileState(databaseFile()).join(' ').toStdString(), "ok 2 0");
}

// A scanner types the patient's number and Enter twice at once, each key
// down and up within a millisecond: the zeros and the Enters come as a held
// key's repeats would, but sooner than any repeat, and each acts. The number
// finds the patient on the list, the first Enter leaves the search and the
// second measures the patient.
TEST_F(EnterHeldAcrossWindows, ANumberScannedWithEnterTwiceOpensItsSession) {
    ASSERT_NO_FATAL_FAILURE(numberThePatient("Roe, John", "1001"));
    startWithAFitInstrument();
    ASSERT_TRUE(mainReady().found()) << "the main window never had the keys";
    ASSERT_TRUE(patientListByKeys()) << "Ctrl+M opened no patient list";
    QList<testing_support::PacedPress> scanned;
    for (const char* key : {"1", "0", "0", "1", "Return", "Return"})
        scanned.append({QString::fromLatin1(key), std::chrono::milliseconds(0), std::chrono::milliseconds(0)});
    ASSERT_TRUE(desktop_.client().pressAtPace(scanned));
    ASSERT_NO_FATAL_FAILURE(cancelTheSessionOf("Roe, John"));
}

namespace {

// A keyboard whose repeat delay a person set short, 250 ms: a held key
// repeats from then on, sooner than the 660 ms of the server's own.
class HeldKeysAfterAShortRepeatDelay : public ProgramOnADesktop {
protected:
    HeldKeysAfterAShortRepeatDelay()
        : ProgramOnADesktop(QSize(1024, 768), XDesktop::WindowManager::Openbox, std::chrono::milliseconds(250)) {}
};

}  // namespace

// Enter held on the about box's toolbar button for a second: the repeats
// that come from 250 ms on are a held key's, for that is the delay the
// keyboard has. The box opens once and waits; Enter then closes it.
TEST_F(HeldKeysAfterAShortRepeatDelay, EnterHeldOnAboutOpensTheBoxThatThenWaits) {
    start();
    ASSERT_TRUE(mainReady().found()) << "the main window never had the keys";
    ASSERT_TRUE(pressInTurn({"F10", "Right", "Right", "Right", "Right", "Right"}));
    ASSERT_TRUE(desktop_.client().holdKeys("Return"));
    EXPECT_TRUE(dialogShown("About Veltrano")) << "Enter opened no about box";
    QThread::msleep(1000);
    ASSERT_TRUE(desktop_.client().letGo("Return"));
    EXPECT_TRUE(dialogShown("About Veltrano")) << "the about box did not wait";
    ASSERT_TRUE(desktop_.client().pressKeys("Return"));
    const ShownWindow main = mainWithTheKeys();
    ASSERT_TRUE(main.found()) << "Enter left the about box open";
    EXPECT_FALSE(desktop_.client().dialog("About Veltrano")) << "the about box opened again";
    ASSERT_NO_FATAL_FAILURE(closeWithKeys(main));
}
