// The about box's keys start on OK, its default and cancel button: Enter,
// Space and Esc each close the box as it opens; Tab goes on to System Info
// and the warning text, and back to OK.
#include "options/windows/frmAbout.h"
#include "tests/options/OptionsFixture.h"
#include "tests/support/EventWaits.h"
#include "tests/support/PersonKeys.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// The box shown as the main window shows it, with the keys.
bool shownWithTheKeys(options::frmAbout& about) {
    about.show();
    about.activateWindow();
    return testing_support::waitUntil([&about] { return QApplication::activeWindow() == &about; });
}

}  // namespace

TEST_F(OptionsTest, AboutBoxsKeysStartOnOk) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        options::frmAbout about(script, nullptr, [](const QUrl&) { return true; });
        ASSERT_TRUE(shownWithTheKeys(about));
        EXPECT_EQ(testing_support::focusedName().toStdString(), "cmdOK");
        ASSERT_TRUE(testing_support::pressAsPerson(key));
        EXPECT_FALSE(about.isVisible());
    }
    options::frmAbout about(script, nullptr, [](const QUrl&) { return true; });
    ASSERT_TRUE(shownWithTheKeys(about));
    QStringList round;
    for (int tab = 0; tab < 3; ++tab) {
        ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Tab));
        round << testing_support::focusedName();
    }
    EXPECT_EQ(round.join(", ").toStdString(), "cmdSysInfo, txtWarning, cmdOK");
    EXPECT_TRUE(script.messages().isEmpty());
}
