// The built program on a desktop of its own: an X server at the size of a
// practice screen with openbox drawing the window frames, worked with the
// pointer and the keyboard only. The main window's frame is seen here as a
// person sees it, on a first start and over several starts.
#include "tests/desktop/ProgramOnADesktop.h"
#include "tests/support/ChildProcess.h"

namespace {

using namespace desktop_tests;
using testing_support::TestWindowManager;

class MainWindowOnADesktop : public ProgramOnADesktop, public ::testing::WithParamInterface<QSize> {
protected:
    MainWindowOnADesktop() : ProgramOnADesktop(GetParam()) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProgramOnADesktop::SetUp());
        desktop_.client().watchFrames();
    }

    // The place the window manager first showed the main window's frame at:
    // the window asks for its frame before it is shown, so its first place
    // holds the frame already, with no move or resize after it is seen.
    std::string firstPlace(const ShownWindow& w) {
        const std::optional<QRect> first = desktop_.client().firstFramedPlace(w);
        return first ? text(*first) : "never seen shown";
    }
};

class MainWindowUnderALateFrame : public ProgramOnADesktop, public ::testing::WithParamInterface<QSize> {
protected:
    MainWindowUnderALateFrame() : ProgramOnADesktop(GetParam(), XDesktop::WindowManager::None) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProgramOnADesktop::SetUp());
        // A title bar of 24 and borders of 4; maximised, the title bar alone.
        ASSERT_NO_FATAL_FAILURE(
            useTestWindowManager(TestWindowManager::Frames{QMargins(4, 24, 4, 4), QMargins(0, 20, 0, 0)}, false));
    }
};

}  // namespace

// Nothing stored yet: the window covers the screen with its whole frame, title
// bar and bottom edge included, and that outer place is what is saved.
TEST_P(MainWindowOnADesktop, AFirstStartCoversTheScreenWithTheWholeFrame) {
    start();
    const ShownWindow w = mainWindowWhen([this](const ShownWindow& w) { return framedAt(w, screen()); });
    ASSERT_TRUE(w.found()) << "no main window";
    EXPECT_TRUE(framedAt(w, screen())) << "frame " << text(w.frame) << ", inner area " << text(w.inner);
    EXPECT_FALSE(w.maximised) << "a first start is in the normal state";
    EXPECT_EQ(firstPlace(w), text(screen()));

    closeWithKeys(w);
    EXPECT_EQ(storedPlacement(), storedFor(screen(), 0));
}

// The window opens at its stored place; a person makes it smaller by its
// corner and moves it by its title bar, then ends the program: each later start
// shows it exactly there, and the stored placement never drifts.
TEST_P(MainWindowOnADesktop, APlacementTheUserLeftComesBackTheSameAtEveryStart) {
    const QRect stored(screen().width() / 8, screen().height() / 10, screen().width() * 3 / 4,
                       screen().height() * 3 / 4);
    storePlacement(storedFor(stored, 0));
    start();
    const ShownWindow first = mainWindowWhen([&](const ShownWindow& w) { return framedAt(w, stored); });
    ASSERT_TRUE(first.found());
    EXPECT_EQ(text(first.frame), text(stored)) << "the stored place is the frame's";
    EXPECT_EQ(firstPlace(first), text(stored));

    const QRect smaller = first.frame.adjusted(0, 0, -100, -80);
    const QPoint corner = first.frame.bottomRight() - QPoint(2, 2);
    desktop_.client().drag(corner, corner - QPoint(100, 80));
    const ShownWindow resized = mainWindowWhen([&](const ShownWindow& w) { return framedAt(w, smaller); });
    ASSERT_EQ(text(resized.frame), text(smaller)) << "dragging the corner";
    const QRect moved = smaller.translated(-60, -40);
    desktop_.client().drag(titleBar(resized), titleBar(resized) - QPoint(60, 40));
    const ShownWindow left = mainWindowWhen([&](const ShownWindow& w) { return framedAt(w, moved); });
    ASSERT_EQ(text(left.frame), text(moved)) << "dragging the title bar";
    closeWithKeys(left);
    const StoredPlacement saved = storedPlacement();
    EXPECT_EQ(saved, storedFor(moved, 0));

    for (int restart = 1; restart <= 3; ++restart) {
        SCOPED_TRACE("start " + std::to_string(restart + 1));
        start();
        const ShownWindow again =
            mainWindowWhen([&](const ShownWindow& w) { return framedAt(w, left.frame) && w.inner == left.inner; });
        ASSERT_TRUE(again.found());
        EXPECT_EQ(text(again.frame), text(left.frame));
        EXPECT_EQ(text(again.inner), text(left.inner));
        closeWithKeys(again);
        EXPECT_EQ(storedPlacement(), saved);
    }
}

// A window that ended maximised opens maximised, its frame on the screen; a
// double click on the title bar gives it back its last normal place.
TEST_P(MainWindowOnADesktop, AWindowThatEndedMaximisedRestoresToItsLastNormalPlace) {
    restoreFromMaximised();
}

// The same under a window manager that tells no frame before the window
// shows, and tells a restored window its frame only when the window next
// moves or resizes itself: the window is fitted once it is framed, and again
// as its frame becomes known, the first fit after the restore having taken
// the maximised frame's measures.
TEST_P(MainWindowUnderALateFrame, AWindowThatEndedMaximisedRestoresToItsLastNormalPlace) {
    restoreFromMaximised();
}

// The window manager, held up, answers the fitter's request with a place of
// its own: the window as large as the screen, its frame off the screen. The
// place asked for never comes; the window is fitted again once it is at rest
// where it was put.
TEST_P(MainWindowUnderALateFrame, AWindowPutElsewhereThanAskedIsFittedOnceItIsAtRest) {
    restoreFromMaximised([this] { testWindowManager_->misplaceNextRequest(); });
}

// Start-up that ends before the main window shows (the database's folder is
// gone and the question about it is answered No) stores the placement it
// restored unchanged: the next start is where this one would have been.
TEST_P(MainWindowOnADesktop, AStartThatEndsBeforeTheWindowShowsKeepsThePlacementAsItWas) {
    const StoredPlacement stored{"15", "30", "15330", "11145", "0"};
    storePlacement(stored);
    setting("Main", "DBFileName", folder_.filePath("gone/vtn.mdb"));
    start();
    const std::optional<ShownWindow> question = dialogShown("Veltrano");
    ASSERT_TRUE(question) << "no question about the database's folder";
    ASSERT_TRUE(desktop_.client().pressKeys("Alt+N"));
    ASSERT_NO_FATAL_FAILURE(waitForTheEnd());
    EXPECT_EQ(storedPlacement(), stored);
}

INSTANTIATE_TEST_SUITE_P(PracticeScreens, MainWindowOnADesktop, ::testing::Values(QSize(1024, 768), QSize(1280, 1024)),
                         testing_support::ScreenSizeName);
INSTANTIATE_TEST_SUITE_P(PracticeScreens, MainWindowUnderALateFrame, ::testing::Values(QSize(1024, 768)),
                         testing_support::ScreenSizeName);
