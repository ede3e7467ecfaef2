// The frame a window manager says it will draw, asked as the main window asks
// before it is shown, of a window manager of the test's own that answers
// whatever it is told to: a frame is taken only when it is smaller than the
// screen.
#include "core/FrameExtents.h"
#include "tests/support/EventWaits.h"
#include "tests/support/TestWindowManager.h"
#include "tests/support/XClient.h"
#include "tests/support/XDesktop.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <optional>

namespace {

using testing_support::TestWindowManager;
using testing_support::XDesktop;

std::string text(const std::optional<QMargins>& frame) {
    if (!frame) return "no frame";
    return QStringLiteral("left %1, top %2, right %3, bottom %4")
        .arg(frame->left())
        .arg(frame->top())
        .arg(frame->right())
        .arg(frame->bottom())
        .toStdString();
}

}  // namespace

TEST(FrameRequest, AFrameIsTakenOnlyWhenItIsSmallerThanTheScreen) {
    XDesktop desktop(QSize(1024, 768), XDesktop::WindowManager::None);
    ASSERT_TRUE(desktop.ready()) << desktop.problem().toStdString();
    TestWindowManager manager(desktop.display(), {QMargins(1, 20, 1, 5), QMargins(0, 20, 0, 0)}, true);
    ASSERT_TRUE(manager.ready());
    xcb_connection_t* c = xcb_connect(desktop.display().toLocal8Bit().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, 0, 0, 1,
                      1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);

    const struct { const char* what; TestWindowManager::Extents answer; std::string frame; } cases[] = {
        {"a title bar and borders", {1, 1, 20, 5}, "left 1, top 20, right 1, bottom 5"},
        {"none at all", {0, 0, 0, 0}, "left 0, top 0, right 0, bottom 0"},
        {"a left extent past any screen", {0x7FFFFF9D, 0, 0, 0}, "no frame"},
        {"a bottom extent that is negative as a whole number", {0, 0, 20, 0xFFFFFFFF}, "no frame"},
        {"as wide as the screen", {512, 512, 20, 5}, "no frame"},
        {"as high as the screen", {1, 1, 700, 68}, "no frame"}};
    for (const auto& row : cases) {
        manager.answerFrameRequestsWith(row.answer);
        EXPECT_EQ(text(app::RequestFrameExtents(c, window, testing_support::kHangGuard)), row.frame) << row.what;
        // Unanswered, the request would give no frame too: the window holds the extents written.
        ASSERT_EQ(desktop.client().cardinals(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).size(), 4)
            << row.what << ": no answer";
    }
    xcb_disconnect(c);
}
