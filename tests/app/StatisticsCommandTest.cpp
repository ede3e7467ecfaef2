/*
 * Triggers the statistics menu command on a loaded main window and checks that its check mark
 * agrees with the child window shown. One run opens the view maximized after closing the other
 * children, the next closes it. The mark also has to clear when something else closes the view.
 */
#include "app/DatabaseConnection.h"
#include "app/frmMain.h"
#include "tests/app/MainWithoutInstrument.h"
#include "tests/app/StartupFixture.h"
#include "tests/support/EventWaits.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

TEST_F(StartupTest, TheStatisticsCommandOpensTheViewAndARunAgainClosesIt) {
    MainWithoutInstrument window;
    ASSERT_TRUE(window.load());
    window.show();
    // Without an unrelated child, a count of one afterwards would say nothing about closing the
    // others.
    QWidget* other = window.mdiArea()->addSubWindow(new QWidget);
    other->show();
    auto* item = window.menuBar()->findChild<QAction*>("mnuViewStats");
    ASSERT_NE(item, nullptr);
    item->trigger();
    QApplication::processEvents();
    ASSERT_EQ(window.mdiArea()->subWindowList().size(), 1) << "the other child windows were closed first";
    QMdiSubWindow* sub = window.mdiArea()->subWindowList().front();
    EXPECT_EQ(sub->widget()->objectName(), "frmViewStatistics");
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(item->isChecked());
    // The child may leave the list later than the mark clears, so its removal is awaited.
    EXPECT_TRUE(testing_support::waitUntil([&] { return window.mdiArea()->subWindowList().isEmpty(); }));
    EXPECT_TRUE(window.isVisible()) << "the main window stays";
}

TEST_F(StartupTest, TheStatisticsMarkFollowsAViewThatAnotherCommandClosed) {
    MainWithoutInstrument window;
    ASSERT_TRUE(window.load());
    window.show();
    QAction* item = window.menuItem("mnuViewStats");
    item->trigger();
    ASSERT_TRUE(item->isChecked());
    window.closeAllChildWindows();  // as Measure, Open and Options do
    QApplication::processEvents();
    EXPECT_FALSE(item->isChecked());
    // The command toggles, so this run has to count as an opening one.
    item->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(item->isChecked()) << "the next run opens the view again";
    ASSERT_EQ(window.mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(window.mdiArea()->subWindowList().front()->widget()->objectName(), "frmViewStatistics");
}
