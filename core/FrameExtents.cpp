#include "core/FrameExtents.h"

#include "core/ProgramXConnection.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace app {

namespace {
using namespace std::chrono_literals;

// How long a window manager that says it answers may take, on a busy machine.
constexpr auto AnswerLimit = 2000ms;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit values a window's property holds.
std::vector<std::uint32_t> values(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    const Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr));
    if (!r || r->format != 32) return {};
    const auto* first = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    return {first, first + xcb_get_property_value_length(r.get()) / 4};
}

bool answersFrameRequests(xcb_connection_t* c, xcb_window_t root) {
    const std::vector<std::uint32_t> supported = values(c, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), atom(c, "_NET_REQUEST_FRAME_EXTENTS")) != supported.end();
}

xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t window) {
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    return tree ? tree->root : xcb_window_t(XCB_WINDOW_NONE);
}

QSize sizeOf(xcb_connection_t* c, xcb_window_t window) {
    const Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    return g ? QSize(g->width, g->height) : QSize();
}
}  // namespace

std::optional<QMargins> FrameWithin(std::int64_t left, std::int64_t right, std::int64_t top, std::int64_t bottom,
                                    QSize area) {
    if (left < 0 || right < 0 || top < 0 || bottom < 0) return std::nullopt;
    if (left + right >= area.width() || top + bottom >= area.height()) return std::nullopt;
    return QMargins(int(left), int(top), int(right), int(bottom));
}

std::optional<QMargins> RequestFrameExtents(xcb_connection_t* c, std::uint32_t window,
                                            std::chrono::milliseconds limit) {
    const xcb_window_t root = rootOf(c, window);
    if (root == XCB_WINDOW_NONE) return std::nullopt;
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    xcb_delete_property(c, window, extents);
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(c);
    QElapsedTimer clock;
    clock.start();
    do {
        // Left, right, top and bottom.
        const std::vector<std::uint32_t> v = values(c, window, extents, XCB_ATOM_CARDINAL);
        if (v.size() == 4) return FrameWithin(v[0], v[1], v[2], v[3], sizeOf(c, root));
        QThread::usleep(500);
    } while (clock.elapsed() < limit.count());
    return std::nullopt;
}

std::optional<QRect> ServerPlace(std::uint32_t window) {
    xcb_connection_t* c = ProgramXConnection();
    if (!c) return std::nullopt;
    const Reply<xcb_get_geometry_reply_t> inner(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!inner) return std::nullopt;
    const Reply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, inner->root, 0, 0), nullptr));
    if (!at) return std::nullopt;
    return QRect(at->dst_x, at->dst_y, inner->width, inner->height);
}

std::optional<QMargins> DrawnFrame(std::uint32_t window) {
    xcb_connection_t* c = ProgramXConnection();
    if (!c) return std::nullopt;
    xcb_window_t frame = window;
    xcb_window_t root = XCB_WINDOW_NONE;
    for (;;) {
        const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr));
        if (!tree) return std::nullopt;
        root = tree->root;
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE) break;
        frame = tree->parent;
    }
    if (frame == window) return std::nullopt;
    const Reply<xcb_get_geometry_reply_t> outer(xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr));
    const std::optional<QRect> inner = ServerPlace(window);
    if (!outer || !inner) return std::nullopt;
    const std::int64_t frameRight = std::int64_t(outer->x) + outer->width + 2 * outer->border_width;
    const std::int64_t frameBottom = std::int64_t(outer->y) + outer->height + 2 * outer->border_width;
    return FrameWithin(inner->x() - outer->x, frameRight - (std::int64_t(inner->x()) + inner->width()),
                       inner->y() - outer->y, frameBottom - (std::int64_t(inner->y()) + inner->height()),
                       sizeOf(c, root));
}

QMargins ExpectedFrame() {
    xcb_connection_t* c = ProgramXConnection();
    if (!c) return {};
    // A window on the first screen: the one an X desktop of one monitor or of
    // several joined has.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (!answersFrameRequests(c, root)) return {};
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const std::optional<QMargins> frame = RequestFrameExtents(c, probe, AnswerLimit);
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    return frame.value_or(QMargins());
}

}  // namespace app
