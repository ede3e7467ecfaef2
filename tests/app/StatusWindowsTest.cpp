#include "app/StatusWindows.h"
#include "core/FormRegistry.h"
#include "core/Twips.h"
#include "tests/support/EventWaits.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PersonKeys.h"
#include "widgets/WindowPrompts.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

using app::StatusWindows;

namespace {

// The status display on a registry of its own, without a status bar.
struct StatusWindowsTest : ::testing::Test {
    app::FormRegistry forms;
    StatusWindows status{forms, nullptr};
};

}  // namespace

TEST_F(StatusWindowsTest, TheStatusMessageWidensToTheTextAndChangesInPlace) {
    status.ShowStatusMessage("Creating a new empty database...");
    auto* window = forms.find<QWidget>("frmMessage");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    auto* label = window->findChild<QLabel*>("lblMsg");
    EXPECT_EQ(label->text(), "Creating a new empty database...");
    EXPECT_EQ(window->width(), label->width() + app::TwipsToPixels(480));
    const int shortWidth = window->width();
    const QPoint placed = window->pos();

    status.ShowStatusMessage("Filling tables with their default values... and a much longer line of text");
    EXPECT_EQ(forms.find<QWidget>("frmMessage"), window) << "the same window, changed in place";
    EXPECT_GT(window->width(), shortWidth);
    EXPECT_EQ(window->width() - label->width(), app::TwipsToPixels(480));
    EXPECT_EQ(window->pos(), placed) << "centred only when first shown";

    status.HideStatusMessage();
    EXPECT_FALSE(forms.IsFormLoaded("frmMessage"));
    status.HideStatusMessage();  // nothing shown: nothing happens
    EXPECT_FALSE(forms.IsFormLoaded("frmMessage"));
}

TEST_F(StatusWindowsTest, TheBusyWindowHasACaptionATextAndABarThatFillsAndStartsAgain) {
    status.ShowProgressMessage("Backing up database...");
    auto* window = forms.find<QWidget>("frmProgressMsg");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Veltrano");
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window->findChild<QLabel*>("lblMsg")->text(), "Backing up database...");
    auto* bar = window->findChild<QProgressBar*>("prgBar");
    auto* timer = window->findChild<QTimer*>("tmrProgress");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_TRUE(timer->isActive());
    // Drive the ticks by hand: 0, 1, ... 10, then back to 0. Showing the window
    // runs events, so on a loaded machine the timer may already have ticked:
    // start the count from an empty bar.
    timer->stop();
    bar->setValue(0);
    QList<int> seen;
    for (int tick = 0; tick < 12; ++tick) {
        seen.append(bar->value());
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    }
    EXPECT_EQ(seen, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}));

    status.ShowProgressMessage("Updating database...");
    EXPECT_EQ(forms.find<QWidget>("frmProgressMsg"), window);
    EXPECT_EQ(window->findChild<QLabel*>("lblMsg")->text(), "Updating database...");
    status.HideProgressMessage();
    EXPECT_FALSE(forms.IsFormLoaded("frmProgressMsg"));
}

TEST_F(StatusWindowsTest, TheBusyWindowsBarMovesWhileEventsRun) {
    status.ShowProgressMessage("Backing up database...");
    auto* bar = forms.find<QWidget>("frmProgressMsg")->findChild<QProgressBar*>("prgBar");
    EXPECT_TRUE(testing_support::waitUntil([bar] { return bar->value() >= 2; }));
    status.HideProgressMessage();
}

TEST_F(StatusWindowsTest, BothWindowsAreOnTheScreenBeforeTheLongWorkStarts) {
    // No event loop runs between the call and the check, as in the backup
    // that follows it: the window must be mapped and painted by then.
    status.ShowProgressMessage("Backing up database...");
    status.ShowStatusMessage("Printing measurements, please wait...");
    for (const char* name : {"frmProgressMsg", "frmMessage"}) {
        SCOPED_TRACE(name);
        auto* window = forms.find<QWidget>(name);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->windowHandle(), nullptr);
        EXPECT_TRUE(window->windowHandle()->isExposed()) << "on the screen before the call returns";
    }
    status.HideProgressMessage();
    status.HideStatusMessage();
    QApplication::processEvents();
}

// While a window is put on the screen only the window system's events run:
// a timer of the program that is due (the measuring panel's idle poll, which
// may close windows) waits until the caller is back in its event loop.
TEST_F(StatusWindowsTest, NoTimerRunsWhileAWindowIsPutOnTheScreen) {
    for (const char* name : {"frmMessage", "frmProgressMsg"}) {
        SCOPED_TRACE(name);
        bool fired = false;
        QTimer due;
        due.setSingleShot(true);
        QObject::connect(&due, &QTimer::timeout, [&] { fired = true; });
        due.start(0);
        if (QByteArray(name) == "frmMessage") status.ShowStatusMessage("Printing measurements, please wait...");
        else status.ShowProgressMessage("Backing up database...");
        ASSERT_TRUE(forms.find<QWidget>(name)->windowHandle()->isExposed()) << "the window system was heard";
        EXPECT_FALSE(fired) << "a timer ran under the caller";
        EXPECT_TRUE(testing_support::waitUntil([&] { return fired; })) << "the timer runs once events run";
        status.HideStatusMessage();
        status.HideProgressMessage();
    }
}

// What runs while a status window is put on the screen may unload it (the
// instrument's fault path hides the status message): the call then returns
// without touching the window it no longer has.
TEST_F(StatusWindowsTest, AStatusWindowUnloadedWhileItIsPutOnTheScreenIsLeftAlone) {
    for (const char* name : {"frmMessage", "frmProgressMsg"}) {
        SCOPED_TRACE(name);
        const bool message = QByteArray(name) == "frmMessage";
        QMetaObject::invokeMethod(
            qApp, [&] { message ? status.HideStatusMessage() : status.HideProgressMessage(); }, Qt::QueuedConnection);
        if (message) status.ShowStatusMessage("Printing measurements, please wait...");
        else status.ShowProgressMessage("Backing up database...");
        EXPECT_FALSE(forms.IsFormLoaded(name)) << "unloaded while it was put on the screen";
        // Shown again afterwards, it is a window of its own, centred anew.
        if (message) status.ShowStatusMessage("Printing measurements, please wait...");
        else status.ShowProgressMessage("Backing up database...");
        ASSERT_TRUE(forms.IsFormLoaded(name));
        EXPECT_TRUE(forms.find<QWidget>(name)->isVisible());
        status.HideStatusMessage();
        status.HideProgressMessage();
    }
}

// A message the person must answer opens with the status windows out of its
// way, and they are back once it is answered; unless the answer unloaded one
// (a fault told under the print's message ends the session's status
// message), which then stays gone.
TEST_F(StatusWindowsTest, TheStatusWindowsStepAsideWhileAMessageWaitsForItsAnswer) {
    for (bool unloadedByTheAnswer : {false, true}) {
        SCOPED_TRACE(unloadedByTheAnswer ? "unloaded by the answer" : "kept");
        app::WindowPrompts prompts(forms);
        status.ShowStatusMessage("Printing measurements, please wait...");
        status.ShowProgressMessage("Backing up database...");
        QStringList shownWithTheMessage;
        testing_support::whenShown<QMessageBox>([&](QMessageBox& box) {
            for (const char* name : {"frmMessage", "frmProgressMsg"})
                if (forms.find<QWidget>(name)->isVisible()) shownWithTheMessage << name;
            EXPECT_TRUE(testing_support::pressAsPersonIn(&box, Qt::Key_Return));
        });
        if (unloadedByTheAnswer) {
            // What the answer sets going: the session's fault path hides the status message.
            testing_support::whenShown<QMessageBox>([&](QMessageBox&) { status.HideStatusMessage(); });
        }
        EXPECT_EQ(prompts.message("Error while accessing the serial port.", app::MsgButtons::OK, app::MsgIcon::Critical),
                  app::MsgResult::OK);
        EXPECT_EQ(shownWithTheMessage, QStringList()) << "a status window covered the message";
        EXPECT_EQ(forms.IsFormLoaded("frmMessage"), !unloadedByTheAnswer);
        if (!unloadedByTheAnswer) {
            EXPECT_TRUE(forms.find<QWidget>("frmMessage")->isVisible()) << "back after it";
        }
        EXPECT_TRUE(forms.find<QWidget>("frmProgressMsg")->isVisible()) << "back after it";
        status.HideStatusMessage();
        status.HideProgressMessage();
    }
}

TEST_F(StatusWindowsTest, StatusTextGoesIntoTheNamedPanelOfTheBar) {
    QMainWindow main;
    auto* bar = new QStatusBar;
    auto* panel = new QLabel;
    panel->setObjectName("Panels(2)");
    bar->addWidget(panel);
    main.setStatusBar(bar);
    StatusWindows withBar(forms, bar);
    withBar.SetStatusText("Loading...", 2);
    EXPECT_EQ(panel->text(), "Loading...");
    withBar.SetStatusText("ignored", 12);  // a panel the bar does not have
    EXPECT_EQ(panel->text(), "Loading...");
    EXPECT_EQ(bar->findChildren<QLabel*>().size(), 1);
    status.SetStatusText("nowhere", 2);  // no bar: nothing happens
    EXPECT_EQ(panel->text(), "Loading...");
}
