/*
 * Clicks and keys drive the cleaning dialog against a simulated instrument, and the tests look at
 * the commands it received, the buttons, the messages and the port. The fixture opens the dialog
 * with waits for an instrument that answers; tests of silence or of the pause open it again with
 * other waits. Answers are scripted before the click, because the exchange runs inside it and the
 * result is checked as soon as it returns. Where the simulator may still be reading, catchUp()
 * comes before its record is examined.
 */
#include "instrument/session/windows/frmCleanMessage.h"
#include "tests/session/CodedReplyWaits.h"
#include "tests/session/NotRespondingText.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SimulatedLink.h"
#include "input/FocusedButtonEnter.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

using session_tests::NotResponding;
using Chunk = testing_support::InstrumentSimulator::Chunk;

class CleanMessageTest : public testing_support::SimulatedLink {
protected:
    void SetUp() override {
        SimulatedLink::SetUp();
        openDialog(session_tests::kAnswered);
    }
    void openDialog(const instrument::CodedReplySettings& waits) {
        // A second call builds the new dialog first and then destroys the old one, so a test can
        // change the waits after SetUp() has already opened a dialog.
        dialog = std::make_unique<frmCleanMessage>(prompts, nullptr, waits);
        dialog->Initialize(port);
        dialog->show();
    }
    QPushButton* button(const char* name) { return dialog->findChild<QPushButton*>(name); }
    [[nodiscard]] bool click(const char* name) { return testing_support::clickAsPerson(button(name)); }
    bool notRespondingShown() const { return prompts.wasShown(NotResponding); }

    testing_support::ScriptedPrompts prompts;
    // Declared after prompts, which it is constructed with, so that it is destroyed first.
    std::unique_ptr<frmCleanMessage> dialog;
};

}  // namespace

TEST_F(CleanMessageTest, CleanPuffAndDoneDriveTheInstrumentAndClose) {
    sim.actAsFitInstrument(82, {});
    ASSERT_TRUE(click("cmdCleaningPosition"));
    EXPECT_TRUE(dialog->InCleaningPosition());
    EXPECT_FALSE(button("cmdCleaningPosition")->isEnabled());
    EXPECT_TRUE(button("cmdPuff")->isEnabled());
    EXPECT_TRUE(button("cmdDone")->isEnabled());
    // The port is open only for the length of an exchange; between two clicks it is closed.
    EXPECT_FALSE(port.PortOpen());
    ASSERT_TRUE(click("cmdPuff"));
    EXPECT_FALSE(button("cmdCleaningPosition")->isEnabled());  // stays so for the dialog's life
    EXPECT_TRUE(button("cmdDone")->isEnabled());
    ASSERT_TRUE(click("cmdDone"));
    ASSERT_TRUE(sim.catchUp());
    // The whole list is compared, so a repeated or additional command fails as well as a missing
    // one.
    EXPECT_EQ(sim.commands(), (QList<QByteArray>{"cleaningpos", "demopuff", "homepos"}));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(port.PortOpen());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(CleanMessageTest, DoneBeforeCleaningPositionSendsNothing) {
    ASSERT_TRUE(click("cmdDone"));
    ASSERT_TRUE(sim.catchUp());
    // The home position is asked for only after the cleaning position was reached; here Done just
    // closes the dialog.
    EXPECT_TRUE(sim.received().isEmpty());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(port.PortOpen());
}

TEST_F(CleanMessageTest, AcknowledgementWithTheCodeDoesNotCountButTheNextReplyDoes) {
    // The first chunk carries the acknowledgement and code 92 together and is not taken as
    // confirmation. The second comes after the dialog's pause, so it is read as a reply of its
    // own.
    sim.answer("cleaningpos", {{10, "code,1\rcode,92\r"}, {session_tests::kApartMs, "code,92\r"}});
    ASSERT_TRUE(click("cmdCleaningPosition"));
    EXPECT_TRUE(dialog->InCleaningPosition());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(CleanMessageTest, OnlyTheSummedAcknowledgementTimesOut) {
    openDialog(session_tests::kSilent);
    // The same first chunk as in the test before, with no second one: the short time-out must run
    // out, which shows that the joined reply alone confirms nothing.
    sim.answer("cleaningpos", {{10, "code,1\rcode,92\r"}});
    ASSERT_TRUE(click("cmdCleaningPosition"));
    EXPECT_FALSE(dialog->InCleaningPosition());
    EXPECT_TRUE(notRespondingShown());
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(CleanMessageTest, UnansweredCleaningPositionWarnsAndClosesThePort) {
    openDialog(session_tests::kSilent);
    ASSERT_TRUE(click("cmdCleaningPosition"));
    EXPECT_EQ(sim.commands(), (QList<QByteArray>{"cleaningpos"}));
    EXPECT_TRUE(notRespondingShown());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(port.PortOpen());
}

TEST_F(CleanMessageTest, ConfirmationDuringTheLastPauseCounts) {
    // The reply comes within the time-out and the pause after it runs past.
    openDialog(session_tests::kPauseRunsPastTheTimeOut);
    sim.answer("cleaningpos", "code,92\r");
    // The pause is 500 ms longer than the time-out, so the time is already up when it ends. A wait
    // that checked the clock before the reply would report an instrument that did answer.
    ASSERT_TRUE(click("cmdCleaningPosition"));
    EXPECT_TRUE(dialog->InCleaningPosition());
    EXPECT_FALSE(notRespondingShown());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(CleanMessageTest, PuffBeforeCleaningPositionRestoresTheButtons) {
    sim.actAsFitInstrument(82, {});
    ASSERT_TRUE(click("cmdPuff"));
    // Unlike after a reached cleaning position, this button comes back too.
    EXPECT_TRUE(button("cmdCleaningPosition")->isEnabled());
    EXPECT_TRUE(button("cmdPuff")->isEnabled());
    EXPECT_TRUE(button("cmdDone")->isEnabled());
    EXPECT_EQ(sim.commands(), (QList<QByteArray>{"demopuff"}));
}

TEST_F(CleanMessageTest, HomePositionUnansweredClosesWithoutMessage) {
    openDialog(session_tests::kAnsweredThenSilent);
    sim.actAsFitInstrument(82, {});
    // An empty answer keeps the simulator silent for homepos, while cleaningpos is still
    // confirmed; without that confirmation Done would not send homepos at all.
    sim.setStandingAnswer("homepos", {});
    ASSERT_TRUE(click("cmdCleaningPosition"));
    ASSERT_TRUE(click("cmdDone"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(CleanMessageTest, PortThatWillNotOpenGivesTheSerialPortMessage) {
    port.setPortOpen(false);
    port.setCommPort(9);
    ASSERT_TRUE(click("cmdCleaningPosition"));
    EXPECT_TRUE(prompts.wasShown(
        "Error while accessing the serial port.\n\nPlease check the serial port connection."));
    EXPECT_FALSE(dialog->isVisible());
}

TEST(CleanMessagePlacement, CentresAcrossAndSitsAboveTheMiddle) {
    // Owner at (1000, 500), 12000 x 9000 outside, 11880 x 8400 inside; dialog 9600 x 7200.
    const QPoint at = frmCleanMessage::Placement(QRect(1000, 500, 12000, 9000), QSize(11880, 8400), QSize(9600, 7200));
    // Across, (11880 - 9600) / 2 = 1140. Down, one 600 is the outside height less the inside, 9000
    // - 8400, and the other is (8400 - 7200) / 2; the 180 lifts the dialog from 1700 to 1520.
    EXPECT_EQ(at, QPoint(1000 + 1140, 500 + 600 - 180 + 600));
}

// Each exchange takes the buttons out of use, and taking a control out of use
// gives the keys to nothing. Once the instrument has answered they are back on
// the button that had them: Enter puffs again. After Cleaning Position, which
// stays out of use, a Tab goes on from its place to Puff.
TEST_F(CleanMessageTest, AfterEachExchangeTheKeysAreBackWhereTheyWere) {
    QObject owner;
    app::FocusedButtonEnter::install(&owner);  // as in every window of the program
    sim.actAsFitInstrument(82, {});
    dialog->activateWindow();
    ASSERT_TRUE(testing_support::waitUntil([this] { return QApplication::activeWindow() == dialog.get(); }));
    ASSERT_TRUE(click("cmdCleaningPosition"));
    ASSERT_TRUE(dialog->InCleaningPosition());
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Tab));
    EXPECT_EQ(testing_support::focusedName().toStdString(), "cmdPuff");
    for (int puffs = 1; puffs <= 2; ++puffs) {
        SCOPED_TRACE(puffs);
        ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Return));
        ASSERT_TRUE(sim.catchUp());
        // The count must rise by one per Enter, so a second Enter that reaches no button fails on
        // the second pass.
        EXPECT_EQ(sim.commands().count("demopuff"), puffs);
        EXPECT_EQ(testing_support::focusedName().toStdString(), "cmdPuff");
    }
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Tab));
    EXPECT_EQ(testing_support::focusedName().toStdString(), "cmdDone");
}
