/*
 * Runs the demo puff dialog against the simulated instrument and checks what is left of it after a
 * confirmed, an unconfirmed and a late puff, and after requests to close it. SetUp opens a dialog
 * with the waits for an instrument that answers; a test that needs other waits opens a second one
 * in its place. The simulator's answers are set before the click that sends demopuff, and the
 * outcome is then read from the dialog, the port, the recorded commands and the prompts.
 */
#include "instrument/session/windows/frmPuff.h"
#include "tests/session/CodedReplyWaits.h"
#include "tests/session/NotRespondingText.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SimulatedLink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using session_tests::NotResponding;
const QString Ready = QStringLiteral("Click the demo button to initiate a demonstration air-puff.");

class PuffTest : public testing_support::SimulatedLink {
protected:
    void SetUp() override {
        SimulatedLink::SetUp();
        openDialog(session_tests::kAnswered);
    }
    // Replacing the pointer destroys the dialog opened before, so a test can call this again for
    // other waits. dialog is declared after prompts and is therefore destroyed first, before the
    // prompts it was given.
    void openDialog(const instrument::CodedReplySettings& waits) {
        dialog = std::make_unique<frmPuff>(prompts, nullptr, waits);
        dialog->Initialize(port);
        dialog->show();
    }
    QPushButton* button(const char* name) { return dialog->findChild<QPushButton*>(name); }
    QString status() { return dialog->findChild<QLabel*>("lblStatus")->text(); }
    [[nodiscard]] bool clickDemo() { return testing_support::clickAsPerson(button("cmdDemo")); }

    testing_support::ScriptedPrompts prompts;
    std::unique_ptr<frmPuff> dialog;
};

}  // namespace

TEST_F(PuffTest, ConfirmedPuffLeavesTheDialogReadyForAnother) {
    EXPECT_EQ(dialog->windowTitle(), "Demo Puff");
    EXPECT_EQ(status(), Ready);
    // Answers queue per command: the first click gets code,1 and later code,83, the second click
    // the plain code,83. Only the 83 confirms the puff, so the acknowledgement must not end the
    // wait.
    sim.answer("demopuff", {{10, "code,1\r"}, {session_tests::kApartMs, "code,83\r"}});
    sim.answer("demopuff", "code,83\r", 10);
    ASSERT_TRUE(clickDemo());
    EXPECT_EQ(status(), Ready);
    EXPECT_TRUE(button("cmdDemo")->isEnabled());
    EXPECT_TRUE(button("cmdClose")->isEnabled());
    EXPECT_FALSE(port.PortOpen());
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(clickDemo());
    EXPECT_EQ(sim.commands(), (QList<QByteArray>{"demopuff", "demopuff"}));
    EXPECT_TRUE(prompts.messages().isEmpty());
    ASSERT_TRUE(testing_support::clickAsPerson(button("cmdClose")));
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(PuffTest, AcknowledgementThenSilenceWarnsAndCloses) {
    openDialog(session_tests::kSilent);
    sim.answer("demopuff", "code,1\r", 10);
    ASSERT_TRUE(clickDemo());
    EXPECT_TRUE(prompts.wasShown(NotResponding));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(port.PortOpen());
}

TEST_F(PuffTest, PuffConfirmedDuringTheLastPauseCounts) {
    openDialog(session_tests::kPauseRunsPastTheTimeOut);
    sim.answer("demopuff", "code,83\r");
    ASSERT_TRUE(clickDemo());
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(button("cmdDemo")->isEnabled());
}

// The dialog has no close box and "Close" is not a cancel button: Esc and the
// system's close request (Alt+F4) leave it open, also after a puff; "Close",
// clicked, unloads it.
TEST_F(PuffTest, OnlyCloseClosesTheDialog) {
    sim.answer("demopuff", "code,83\r", 10);
    // Key presses go to the active window, so the dialog has to be active before Esc is sent.
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Escape));
    EXPECT_TRUE(dialog->isVisible()) << "Esc";
    for (bool afterPuff : {false, true}) {
        SCOPED_TRACE(afterPuff ? "after a puff" : "before a puff");
        if (afterPuff) {
            ASSERT_TRUE(clickDemo());
        }
        QCloseEvent request;  // what the window system sends for Alt+F4
        QApplication::sendEvent(dialog->windowHandle(), &request);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->close());
        EXPECT_TRUE(dialog->isVisible());
    }
    // One entry: neither Esc nor the close requests set off a puff.
    EXPECT_EQ(sim.commands(), QList<QByteArray>{"demopuff"});
    ASSERT_TRUE(testing_support::clickAsPerson(button("cmdClose")));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(prompts.messages().isEmpty());
}
