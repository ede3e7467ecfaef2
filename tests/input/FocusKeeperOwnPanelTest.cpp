// The focus keeper on a dialog that is its own panel, as the cleaning dialog
// and Demo Puff are: a Tab that reaches the dialog while no control holds its
// keys is the dialog's own, and goes round its buttons as a Tab in any dialog
// does, or does nothing while the dialog is out of use.
#include "input/FocusKeeper.h"

#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A dialog laid out as the cleaning dialog is, whose first button, pressed,
// takes every button out of use while the instrument answers and then gives
// the last two back: without the keeper's step, so that the button with the
// keys hands them on to nothing and the window holds them with no control.
class ButtonsOutOfUseDialog : public QDialog {
public:
    ButtonsOutOfUseDialog() {
        setObjectName("dlgCleaning");
        auto* row = new QHBoxLayout(this);
        for (const char* name : {"cmdPosition", "cmdPuff", "cmdDone"}) {
            auto* button = new QPushButton(QString::fromLatin1(name), this);
            button->setObjectName(QString::fromLatin1(name));
            button->setAutoDefault(false);
            row->addWidget(button);
        }
        connect(button("cmdPosition"), &QPushButton::clicked, this, [this] {
            for (const char* name : {"cmdPosition", "cmdPuff", "cmdDone"}) button(name)->setEnabled(false);
            for (const char* name : {"cmdPuff", "cmdDone"}) button(name)->setEnabled(true);
        });
        app::FocusKeeper::install(this);
    }
    QPushButton* button(const char* name) { return findChild<QPushButton*>(QString::fromLatin1(name)); }
};

}  // namespace

TEST(FocusKeeperOnItsOwnPanel, ATabWithNoControlHoldingTheKeysGoesRoundTheDialog) {
    const struct {
        const char* what;
        bool dialogInUse;
        Qt::KeyboardModifiers modifiers;  // on Tab
        const char* keysThen;
    } cases[] = {
        // The first button in use, as Tab from the top of any window.
        {"Tab", true, Qt::NoModifier, "cmdPuff"},
        // The last one, as Shift+Tab from the top of any window.
        {"Shift+Tab", true, Qt::ShiftModifier, "cmdDone"},
        // A dialog out of use takes no keys: they stay where they were.
        {"Tab while the dialog is out of use", false, Qt::NoModifier, "(nothing)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dialog = std::make_unique<ButtonsOutOfUseDialog>();
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(testing_support::clickAsPerson(dialog->button("cmdPosition")));
        ASSERT_EQ(testing_support::focusedName(), "(nothing)") << "a control of the dialog still has the keys";
        dialog->setEnabled(c.dialogInUse);
        ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Tab, c.modifiers));
        EXPECT_EQ(testing_support::focusedName(), c.keysThen);
        EXPECT_TRUE(dialog->isVisible());
    }
}
