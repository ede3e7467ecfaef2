// The Demo Puff dialog's keys: while a puff runs both buttons are out of use,
// and once it is over the keys are back on the button that had them, so that
// Enter presses Demo again and Tab goes on to Close, as before the puff.
#include "instrument/session/windows/frmPuff.h"
#include "input/FocusedButtonEnter.h"
#include "tests/session/CodedReplyWaits.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SimulatedLink.h"

#include <QApplication>
#include <QPushButton>

#include <functional>

namespace {

class PuffKeysTest : public testing_support::SimulatedLink {
protected:
    void SetUp() override {
        SimulatedLink::SetUp();
        app::FocusedButtonEnter::install(&owner);  // as in every window of the program
        sim.setStandingAnswer("demopuff", {{10, "code,83\r"}});
        dialog.Initialize(port);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(testing_support::waitUntil([this] { return QApplication::activeWindow() == &dialog; }));
    }
    QPushButton* button(const char* name) { return dialog.findChild<QPushButton*>(name); }

    QObject owner;
    testing_support::ScriptedPrompts prompts;
    frmPuff dialog{prompts, nullptr, session_tests::kAnswered};
};

}  // namespace

TEST_F(PuffKeysTest, AfterAPuffTheKeysAreBackOnDemo) {
    const struct {
        const char* what;
        std::function<bool()> pressDemo;
    } cases[] = {
        {"Enter on Demo, where the dialog put the keys", [] { return testing_support::pressAsPerson(Qt::Key_Return); }},
        {"a click on Demo", [this] { return testing_support::clickAsPerson(button("cmdDemo")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype before = sim.commands().count("demopuff");
        ASSERT_TRUE(c.pressDemo());
        ASSERT_EQ(sim.commands().count("demopuff"), before + 1);
        ASSERT_TRUE(button("cmdDemo")->isEnabled()) << "the puff was not confirmed";
        EXPECT_EQ(testing_support::focusedName().toStdString(), "cmdDemo");
        // Enter presses Demo once more, and not by the dialog's default alone.
        ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Return));
        EXPECT_EQ(sim.commands().count("demopuff"), before + 2);
        EXPECT_EQ(testing_support::focusedName().toStdString(), "cmdDemo");
    }
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Tab));
    EXPECT_EQ(testing_support::focusedName().toStdString(), "cmdClose");
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Return));
    EXPECT_FALSE(dialog.isVisible());
}
