// The keys in a group of option buttons whose buttons go out of use, and whose
// choice the program makes while the window is open, as the measuring panel
// chooses the other eye after a reading.
#include "input/OptionGroupKeys.h"

#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

class OptionGroupKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::OptionGroupKeys::install(&owner);
        auto* before = new QLineEdit(&dialog);
        before->setObjectName("txtBefore");
        before->setGeometry(10, 10, 160, 25);
        auto* frame = new QGroupBox(QStringLiteral("Eye"), &dialog);
        frame->setGeometry(10, 45, 160, 110);
        const char* names[] = {"opEye(0)", "opEye(1)", "opEye(2)"};
        for (int i = 0; i < 3; ++i) {
            options[i] = new QRadioButton(QString::fromLatin1(names[i]), frame);
            options[i]->setObjectName(names[i]);
            options[i]->setGeometry(10, 20 + 30 * i, 140, 25);
        }
        auto* after = new QPushButton(QStringLiteral("After"), &dialog);
        after->setObjectName("cmdAfter");
        after->setGeometry(10, 165, 160, 25);
    }

    void showWithKeysIn(const char* name) {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(testing_support::clickAsPerson(dialog.findChild<QWidget*>(name)));
    }
    static std::string focused() { return testing_support::focusedName().toStdString(); }

    QObject owner;
    QDialog dialog;
    std::array<QRadioButton*, 3> options{};
};

TEST_F(OptionGroupKeysTest, ButtonsOutOfUseAreSkippedAndTabFollowsTheProgramsChoice) {
    options[1]->setEnabled(false);
    options[2]->setChecked(true);
    showWithKeysIn("txtBefore");
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Tab));
    EXPECT_EQ(focused(), "opEye(2)");
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Down));
    EXPECT_EQ(focused(), "opEye(0)");
    EXPECT_TRUE(options[0]->isChecked());
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Right));
    EXPECT_EQ(focused(), "opEye(2)") << "past the button out of use";
    EXPECT_TRUE(options[2]->isChecked());

    // The program chooses while the keys are elsewhere: they come back to its choice.
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Tab));
    EXPECT_EQ(focused(), "cmdAfter");
    options[0]->setChecked(true);
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Tab, Qt::ShiftModifier));
    EXPECT_EQ(focused(), "opEye(0)");

    // A group out of use altogether is passed by.
    for (QRadioButton* option : options) option->setEnabled(false);
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Tab, Qt::ShiftModifier));
    EXPECT_EQ(focused(), "txtBefore");
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Tab));
    EXPECT_EQ(focused(), "cmdAfter");
}

}  // namespace
