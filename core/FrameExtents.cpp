/*
 * Finds the frame around a window in two ways: by asking the window manager to write
 * _NET_FRAME_EXTENTS, as ExpectedFrame does with a probe window, or by comparing the window's
 * place with that of its outermost ancestor, as DrawnFrame does. Both routes end in FrameWithin,
 * which refuses impossible numbers. The geometry and tree queries wait for the server's reply, and
 * a reply that does not come leads to no frame.
 */
#include "core/FrameExtents.h"

#include "core/ProgramXConnection.h"
#include "core/XProperties.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <vector>
#include <xcb/xcb.h>

namespace app {

namespace {
xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t window) {
    const XReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    return tree ? tree->root : xcb_window_t(XCB_WINDOW_NONE);
}

QSize sizeOf(xcb_connection_t* c, xcb_window_t window) {
    const XReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    return g ? QSize(g->width, g->height) : QSize();
}
}  // namespace

std::optional<QMargins> FrameWithin(std::int64_t left, std::int64_t right, std::int64_t top, std::int64_t bottom,
                                    QSize area) {
    if (left < 0 || right < 0 || top < 0 || bottom < 0) return std::nullopt;
    // The 64-bit sums cannot overflow for 32-bit extents. In an area 1920 wide, 960 + 960 is
    // refused because nothing of the window would be left. The empty QSize of a failed sizeOf has
    // width -1, so it refuses every frame.
    if (left + right >= area.width() || top + bottom >= area.height()) return std::nullopt;
    return QMargins(int(left), int(top), int(right), int(bottom));
}

bool AnswersFrameRequests(xcb_connection_t* c) {
    const std::vector<std::uint32_t> supported =
        XValues(c, XRoot(c), XAtom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), XAtom(c, "_NET_REQUEST_FRAME_EXTENTS")) != supported.end();
}

void SendFrameRequest(xcb_connection_t* c, std::uint32_t window, std::uint32_t root) {
    // Without this, a reader polling the property could take a leftover value for the answer.
    xcb_delete_property(c, window, XAtom(c, "_NET_FRAME_EXTENTS"));
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = XAtom(c, "_NET_REQUEST_FRAME_EXTENTS");
    // The event goes to the root with the substructure masks because the window manager is the
    // client listening there.
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(c);
}

std::optional<QMargins> RequestFrameExtents(xcb_connection_t* c, std::uint32_t window,
                                            std::chrono::milliseconds limit) {
    const xcb_window_t root = rootOf(c, window);
    if (root == XCB_WINDOW_NONE) return std::nullopt;
    const xcb_atom_t extents = XAtom(c, "_NET_FRAME_EXTENTS");
    SendFrameRequest(c, window, root);
    QElapsedTimer clock;
    clock.start();
    // The property is polled, and read at least once even when the limit is zero.
    do {
        // Left, right, top and bottom.
        const std::vector<std::uint32_t> v = XValues(c, window, extents, XCB_ATOM_CARDINAL);
        // An absent property gives no four values and the wait goes on; four values that make no
        // valid frame end it at once.
        if (v.size() == 4) return FrameWithin(v[0], v[1], v[2], v[3], sizeOf(c, root));
        QThread::usleep(500);
    } while (clock.elapsed() < limit.count());
    return std::nullopt;
}

std::optional<QRect> ServerPlace(std::uint32_t window) {
    xcb_connection_t* c = ProgramXConnection();
    if (!c) return std::nullopt;
    const XReply<xcb_get_geometry_reply_t> inner(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!inner) return std::nullopt;
    // A window's own geometry is relative to its parent, which may be a frame, so its corner (0,
    // 0) is translated to root coordinates.
    const XReply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, inner->root, 0, 0), nullptr));
    if (!at) return std::nullopt;
    return QRect(at->dst_x, at->dst_y, inner->width, inner->height);
}

std::optional<QMargins> DrawnFrame(std::uint32_t window) {
    xcb_connection_t* c = ProgramXConnection();
    if (!c) return std::nullopt;
    xcb_window_t frame = window;
    xcb_window_t root = XCB_WINDOW_NONE;
    // Climbs until the parent is the root. For a window inside a holder inside a frame, it stops
    // at the frame.
    for (;;) {
        const XReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr));
        if (!tree) return std::nullopt;
        root = tree->root;
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE) break;
        frame = tree->parent;
    }
    if (frame == window) return std::nullopt;
    const XReply<xcb_get_geometry_reply_t> outer(xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr));
    const std::optional<QRect> inner = ServerPlace(window);
    if (!outer || !inner) return std::nullopt;
    // X reports width without the border, while x is the border's outer edge. An outer window at
    // 100, 808 wide with border 1, ends at 910; an inner one at 105, 800 wide, ends at 905, which
    // leaves 5 on each side.
    const std::int64_t frameRight = std::int64_t(outer->x) + outer->width + 2 * outer->border_width;
    const std::int64_t frameBottom = std::int64_t(outer->y) + outer->height + 2 * outer->border_width;
    return FrameWithin(inner->x() - outer->x, frameRight - (std::int64_t(inner->x()) + inner->width()),
                       inner->y() - outer->y, frameBottom - (std::int64_t(inner->y()) + inner->height()),
                       sizeOf(c, root));
}

QMargins ExpectedFrame() {
    xcb_connection_t* c = ProgramXConnection();
    if (!c) return {};
    const xcb_window_t root = XRoot(c);
    // Asking a manager that does not announce the request could cost the whole waiting time.
    if (!AnswersFrameRequests(c)) return {};
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const std::optional<QMargins> frame = RequestFrameExtents(c, probe, WindowManagerAnswerLimit);
    // The probe is never mapped, and it is destroyed whether or not an answer came.
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    return frame.value_or(QMargins());
}

}  // namespace app
