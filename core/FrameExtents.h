#pragma once

#include <QMargins>

#include <chrono>
#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace app {

// Asks the X window manager for the frame it draws around `window`, a window
// of the caller's own, shown or not, and waits at most `limit` for the answer.
// None when the window manager does not answer such requests, or not in time.
// A window manager handles its events in order: its answer also tells that
// everything sent to it before has been handled.
std::optional<QMargins> RequestFrameExtents(xcb_connection_t* connection, std::uint32_t window,
                                            std::chrono::milliseconds limit);

// The frame the window manager draws around an ordinary top-level window,
// asked of it before the program's windows are shown, so that a window's
// first place already holds its frame: window managers of X desktops answer
// for a window of the program's own that is never shown. None when the window
// system cannot tell: no X server, or a window manager that does not answer.
QMargins ExpectedFrame();

}  // namespace app
