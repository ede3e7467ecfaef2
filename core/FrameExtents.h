#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include <chrono>
#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace app {

// A frame of left, right, top and bottom extents, when it is one a window can
// have in an area of that size: no extent below 0, and the frame narrower and
// lower than the area, so that something of the window is left inside it.
// Anything else (a window manager's garbage, a property anyone on the display
// may write) is no frame.
std::optional<QMargins> FrameWithin(std::int64_t left, std::int64_t right, std::int64_t top, std::int64_t bottom,
                                    QSize area);

// How long a window manager that says it answers a frame request may take,
// on a busy machine.
inline constexpr std::chrono::milliseconds WindowManagerAnswerLimit{2000};

// Whether the X window manager says it answers a frame request.
bool AnswersFrameRequests(xcb_connection_t* connection);

// Asks the X window manager for the frame it would draw around `window`, a
// window of the caller's own under `root`, shown or not: it writes the
// window's _NET_FRAME_EXTENTS anew, which are taken off the window first.
void SendFrameRequest(xcb_connection_t* connection, std::uint32_t window, std::uint32_t root);

// Asks the X window manager for the frame it draws around `window`, a window
// of the caller's own, shown or not, and waits at most `limit` for the answer:
// a frame smaller than the screen. None when no answer came in time, or the
// answer was no such frame. A window manager handles its events in order: its
// answer also tells that everything sent to it before has been handled.
std::optional<QMargins> RequestFrameExtents(xcb_connection_t* connection, std::uint32_t window,
                                            std::chrono::milliseconds limit);

// The frame the window manager draws around the program's window now, as the
// window server holds it: the window's outermost ancestor below the screen's
// root less the window. None off X, for a window no window manager has put in
// a frame of its own, and for no frame smaller than the screen. Unlike the
// extents a window manager writes on a window, it is never late: a window
// manager may draw a window's new frame before it writes its extents.
std::optional<QMargins> DrawnFrame(std::uint32_t window);

// The window's own area on the screen as the window server holds it now;
// none off X.
std::optional<QRect> ServerPlace(std::uint32_t window);

// The frame the window manager draws around an ordinary top-level window,
// asked of it before the program's windows are shown, so that a window's
// first place already holds its frame: window managers of X desktops answer
// for a window of the program's own that is never shown. None when the window
// system cannot tell: no X server, or a window manager that does not say it
// answers or does not answer.
QMargins ExpectedFrame();

}  // namespace app
