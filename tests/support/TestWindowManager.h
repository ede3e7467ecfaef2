#pragma once

#include <QMargins>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace testing_support {

// A window manager of the tests' own, on a thread of its own, for what openbox
// cannot be made to do. It frames each window it is asked to show with the
// frame it is given (a maximised window with another), maximises and
// restores a window on a double click on the top of its frame, asks the
// window with the keys to close on Alt+F4, and answers a frame request with
// the extents it is told, saying it answers them only when told to. A window
// it restores learns its new frame late: the frame is drawn at once, but its
// extents are written on the window only when the window next asks to be
// moved or resized, as some window managers do. It moves a frame a moment
// before the window inside it.
class TestWindowManager {
public:
    struct Frames {
        QMargins normal;
        QMargins maximised;
    };
    // Extents as a frame request is answered: left, right, top and bottom.
    using Extents = std::array<std::uint32_t, 4>;

    TestWindowManager(const QString& display, Frames frames, bool announcesFrameRequests);
    ~TestWindowManager();
    TestWindowManager(const TestWindowManager&) = delete;
    TestWindowManager& operator=(const TestWindowManager&) = delete;

    // Whether it manages the display (no other window manager does).
    bool ready() const { return ready_; }
    // The extents answered to frame requests from now on; at first the
    // normal frame's.
    void answerFrameRequestsWith(Extents extents);
    // The next request of a window in the normal state to be moved or resized
    // is answered as a window manager held up may answer it: the window is put
    // at the top left of the screen, as large as the screen, its frame below
    // and right of it off the screen, and kept there.
    void misplaceNextRequest();

private:
    class Session;
    std::unique_ptr<Session> session_;
    std::atomic<bool> ready_ = false;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

}  // namespace testing_support
