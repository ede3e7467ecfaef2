#include "tests/support/TestWindowManager.h"

#include "tests/support/XClient.h"

#include <QHash>
#include <QList>
#include <QRect>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <poll.h>
#include <thread>
#include <xcb/xcb.h>

namespace testing_support {

namespace {

constexpr std::uint32_t NormalState = 1;
constexpr int StaticGravity = 10;
// Between moving a frame and the window inside it.
constexpr std::chrono::milliseconds FrameBeforeWindow{30};
constexpr std::uint32_t WinGravityGiven = 1u << 9;
constexpr xcb_timestamp_t DoubleClickTime = 400;

template <typename T>
std::unique_ptr<T, decltype(&std::free)> reply(T* r) {
    return {r, &std::free};
}

}  // namespace

class TestWindowManager::Session {
public:
    Session(const QString& display, Frames frames, bool announces) : frames_(frames) {
        connection_ = xcb_connect(display.toLocal8Bit().constData(), nullptr);
        if (xcb_connection_has_error(connection_)) return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        root_ = screen->root;
        screen_ = QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
        answer_ = extentsOf(frames.normal);
        managing_ = becomeTheWindowManager(announces);
    }
    ~Session() {
        if (connection_) xcb_disconnect(connection_);
    }

    bool managing() const { return managing_; }

    void answerWith(Extents extents) {
        std::lock_guard lock(answerLock_);
        answer_ = extents;
    }

    void misplaceNextRequest() { misplaceNext_ = true; }

    // Handles what the server sends for a moment.
    void run() {
        pollfd waiting{xcb_get_file_descriptor(connection_), POLLIN, 0};
        ::poll(&waiting, 1, 50);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            handle(event);
            std::free(event);
        }
        xcb_flush(connection_);
    }

private:
    struct Client {
        xcb_window_t frame = XCB_WINDOW_NONE;
        QRect place;   // the window's own area on the screen
        QRect normal;  // and where it goes when restored
        bool maximised = false;
        bool frameUntold = false;  // the extents on the window are the frame's before
        xcb_timestamp_t lastPress = 0;
    };

    static Extents extentsOf(const QMargins& m) {
        return {std::uint32_t(m.left()), std::uint32_t(m.right()), std::uint32_t(m.top()), std::uint32_t(m.bottom())};
    }

    xcb_atom_t atom(const char* name) {
        if (!atoms_.contains(name)) atoms_.insert(name, InternAtom(connection_, name));
        return atoms_.value(name);
    }

    void setAtoms(xcb_window_t window, const char* property, const QList<xcb_atom_t>& values) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom(property), XCB_ATOM_ATOM, 32,
                            std::uint32_t(values.size()), values.constData());
    }

    void setCardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const QList<std::uint32_t>& values) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                            std::uint32_t(values.size()), values.constData());
    }

    QList<std::uint32_t> cardinals(xcb_window_t window, xcb_atom_t property) {
        auto r = reply(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr));
        QList<std::uint32_t> values;
        if (!r || r->format != 32) return values;
        const auto* first = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
        for (int i = 0; i < xcb_get_property_value_length(r.get()) / 4; ++i) values.append(first[i]);
        return values;
    }

    bool becomeTheWindowManager(bool announces) {
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        if (auto* error = xcb_request_check(
                connection_, xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask))) {
            std::free(error);
            return false;
        }
        QList<xcb_atom_t> supported{atom("_NET_WM_STATE"), atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                                    atom("_NET_WM_STATE_MAXIMIZED_HORZ"), atom("_NET_FRAME_EXTENTS"),
                                    atom("_NET_CLIENT_LIST"), atom("_NET_ACTIVE_WINDOW")};
        if (announces) supported.append(atom("_NET_REQUEST_FRAME_EXTENTS"));
        setAtoms(root_, "_NET_SUPPORTED", supported);
        const xcb_window_t check = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, check, root_, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        setCardinals(root_, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, {check});
        setCardinals(check, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, {check});
        const QByteArray name("TestWindowManager");
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, check, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                            std::uint32_t(name.size()), name.constData());
        const std::uint8_t f4 = KeycodeOf(connection_, 0xffc1);
        xcb_grab_key(connection_, 1, root_, XCB_MOD_MASK_1, f4, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_flush(connection_);
        return true;
    }

    QMargins frameOf(const Client& c) const { return c.maximised ? frames_.maximised : frames_.normal; }

    void tellFrame(xcb_window_t window, const QMargins& frame) {
        const Extents e = extentsOf(frame);
        setCardinals(window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, {e[0], e[1], e[2], e[3]});
    }

    // The frame around the window's place, the window inside it, and the
    // window told where it now is on the screen.
    void place(xcb_window_t window, const Client& c) {
        const QMargins m = frameOf(c);
        const QRect outer = c.place.marginsAdded(m);
        const std::uint32_t frameValues[] = {std::uint32_t(outer.x()), std::uint32_t(outer.y()),
                                             std::uint32_t(outer.width()), std::uint32_t(outer.height())};
        xcb_configure_window(connection_, c.frame,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             frameValues);
        // The frame is moved a moment before the window, as a busy window
        // manager's two requests may come: a program that reads the frame
        // meanwhile sees the new frame around the window's old place.
        xcb_flush(connection_);
        std::this_thread::sleep_for(FrameBeforeWindow);
        const std::uint32_t windowValues[] = {std::uint32_t(m.left()), std::uint32_t(m.top()),
                                              std::uint32_t(c.place.width()), std::uint32_t(c.place.height())};
        xcb_configure_window(connection_, window,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             windowValues);
        xcb_configure_notify_event_t told{};
        told.response_type = XCB_CONFIGURE_NOTIFY;
        told.event = window;
        told.window = window;
        told.x = std::int16_t(c.place.x());
        told.y = std::int16_t(c.place.y());
        told.width = std::uint16_t(c.place.width());
        told.height = std::uint16_t(c.place.height());
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&told));
    }

    // Where the window asks to be, as its own area: a position it gives is
    // the frame's, unless it asks for its own area to stay put.
    QRect requested(xcb_window_t window, QRect place, std::uint16_t mask, int x, int y, int width, int height) {
        const QList<std::uint32_t> hints = cardinals(window, XCB_ATOM_WM_NORMAL_HINTS);
        const bool ownArea = hints.size() > 17 && (hints[0] & WinGravityGiven) && hints[17] == StaticGravity;
        const QMargins m = frames_.normal;
        if (mask & XCB_CONFIG_WINDOW_X) place.moveLeft(ownArea ? x : x + m.left());
        if (mask & XCB_CONFIG_WINDOW_Y) place.moveTop(ownArea ? y : y + m.top());
        if (mask & XCB_CONFIG_WINDOW_WIDTH) place.setWidth(width);
        if (mask & XCB_CONFIG_WINDOW_HEIGHT) place.setHeight(height);
        return place;
    }

    bool wantsMaximised(xcb_window_t window) {
        const QList<std::uint32_t> state = cardinals(window, atom("_NET_WM_STATE"));
        return state.contains(atom("_NET_WM_STATE_MAXIMIZED_VERT")) &&
               state.contains(atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
    }

    void setMaximisedState(xcb_window_t window, bool maximised) {
        QList<std::uint32_t> state = cardinals(window, atom("_NET_WM_STATE"));
        for (const char* name : {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}) {
            state.removeAll(atom(name));
            if (maximised) state.append(atom(name));
        }
        setCardinals(window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, state);
    }

    void manage(xcb_window_t window) {
        auto g = reply(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        if (!g) return;
        Client c;
        c.place = requested(window, QRect(), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                                 XCB_CONFIG_WINDOW_HEIGHT,
                            g->x, g->y, g->width, g->height);
        c.normal = c.place;
        c.frame = xcb_generate_id(connection_);
        const std::uint32_t frameMask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                                        XCB_EVENT_MASK_BUTTON_PRESS;
        const std::uint32_t frameValues[] = {0x808080, frameMask};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, c.frame, root_, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, frameValues);
        xcb_change_save_set(connection_, XCB_SET_MODE_INSERT, window);
        xcb_reparent_window(connection_, window, c.frame, 0, 0);
        if (wantsMaximised(window)) {
            c.maximised = true;
            c.place = screen_.marginsRemoved(frames_.maximised);
        }
        place(window, c);
        tellFrame(window, frameOf(c));
        setCardinals(window, atom("WM_STATE"), atom("WM_STATE"), {NormalState, XCB_WINDOW_NONE});
        xcb_map_window(connection_, window);
        xcb_map_window(connection_, c.frame);
        clients_.insert(window, c);
        order_.append(window);
        listClients();
        focus(window);
    }

    void unmanage(xcb_window_t window, bool destroyed) {
        const Client c = clients_.take(window);
        order_.removeAll(window);
        if (!destroyed) {
            xcb_reparent_window(connection_, window, root_, std::int16_t(c.place.x()), std::int16_t(c.place.y()));
            xcb_change_save_set(connection_, XCB_SET_MODE_DELETE, window);
            xcb_delete_property(connection_, window, atom("WM_STATE"));
        }
        xcb_destroy_window(connection_, c.frame);
        listClients();
        if (focused_ == window) focus(order_.isEmpty() ? xcb_window_t(XCB_WINDOW_NONE) : order_.last());
    }

    void listClients() { setCardinals(root_, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, order_); }

    void focus(xcb_window_t window) {
        focused_ = window;
        if (window != XCB_WINDOW_NONE)
            xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        setCardinals(root_, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, {window});
    }

    // Maximised at once with its frame told; restored with its frame told late.
    // The window is moved first, then told its state.
    void maximise(xcb_window_t window, bool maximised) {
        Client& c = clients_[window];
        if (c.maximised == maximised) return;
        if (maximised) c.normal = c.place;
        c.maximised = maximised;
        c.place = maximised ? screen_.marginsRemoved(frames_.maximised) : c.normal;
        place(window, c);
        setMaximisedState(window, maximised);
        if (maximised)
            tellFrame(window, frameOf(c));
        else
            c.frameUntold = true;
    }

    void configure(const xcb_configure_request_event_t& e) {
        if (!clients_.contains(e.window)) {
            QList<std::uint32_t> values;
            const std::uint16_t fields[] = {XCB_CONFIG_WINDOW_X, XCB_CONFIG_WINDOW_Y, XCB_CONFIG_WINDOW_WIDTH,
                                            XCB_CONFIG_WINDOW_HEIGHT, XCB_CONFIG_WINDOW_BORDER_WIDTH,
                                            XCB_CONFIG_WINDOW_SIBLING, XCB_CONFIG_WINDOW_STACK_MODE};
            const std::uint32_t given[] = {std::uint32_t(e.x), std::uint32_t(e.y), e.width, e.height,
                                           e.border_width, e.sibling, e.stack_mode};
            for (int i = 0; i < 7; ++i)
                if (e.value_mask & fields[i]) values.append(given[i]);
            xcb_configure_window(connection_, e.window, e.value_mask, values.constData());
            return;
        }
        Client& c = clients_[e.window];
        if (c.frameUntold) {
            tellFrame(e.window, frameOf(c));
            c.frameUntold = false;
        }
        if (!c.maximised) c.place = c.normal = requested(e.window, c.place, e.value_mask, e.x, e.y, e.width, e.height);
        if (!c.maximised && misplaceNext_.exchange(false))
            c.place = c.normal = QRect(QPoint(frames_.normal.left(), frames_.normal.top()), screen_.size());
        place(e.window, c);
    }

    void message(const xcb_client_message_event_t& e) {
        if (e.type == atom("_NET_REQUEST_FRAME_EXTENTS")) {
            Extents answer;
            {
                std::lock_guard lock(answerLock_);
                answer = answer_;
            }
            setCardinals(e.window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL,
                         {answer[0], answer[1], answer[2], answer[3]});
        } else if (e.type == atom("_NET_WM_STATE") && clients_.contains(e.window)) {
            const std::uint32_t action = e.data.data32[0];  // 0 remove, 1 add, 2 toggle
            const xcb_atom_t first = e.data.data32[1], second = e.data.data32[2];
            if (first != atom("_NET_WM_STATE_MAXIMIZED_VERT") && second != atom("_NET_WM_STATE_MAXIMIZED_VERT") &&
                first != atom("_NET_WM_STATE_MAXIMIZED_HORZ") && second != atom("_NET_WM_STATE_MAXIMIZED_HORZ"))
                return;
            maximise(e.window, action == 2 ? !clients_[e.window].maximised : action == 1);
        } else if (e.type == atom("_NET_ACTIVE_WINDOW") && clients_.contains(e.window)) {
            focus(e.window);
        }
    }

    void press(const xcb_button_press_event_t& e) {
        for (auto it = clients_.begin(); it != clients_.end(); ++it) {
            if (it->frame != e.event) continue;
            focus(it.key());
            const bool twice = it->lastPress != 0 && e.time - it->lastPress < DoubleClickTime;
            it->lastPress = twice ? 0 : e.time;
            if (twice) maximise(it.key(), !it->maximised);
            return;
        }
    }

    void closeFocused() {
        if (!clients_.contains(focused_)) return;
        SendClientMessage(connection_, focused_, XCB_EVENT_MASK_NO_EVENT, focused_, atom("WM_PROTOCOLS"),
                          {atom("WM_DELETE_WINDOW"), XCB_CURRENT_TIME});
    }

    void handle(xcb_generic_event_t* event) {
        const bool sent = event->response_type & 0x80;
        switch (event->response_type & 0x7f) {
        case XCB_MAP_REQUEST: {
            const auto* e = reinterpret_cast<xcb_map_request_event_t*>(event);
            if (!clients_.contains(e->window)) manage(e->window);
            break;
        }
        case XCB_CONFIGURE_REQUEST: configure(*reinterpret_cast<xcb_configure_request_event_t*>(event)); break;
        case XCB_CLIENT_MESSAGE: message(*reinterpret_cast<xcb_client_message_event_t*>(event)); break;
        case XCB_BUTTON_PRESS: press(*reinterpret_cast<xcb_button_press_event_t*>(event)); break;
        case XCB_KEY_PRESS: closeFocused(); break;
        case XCB_UNMAP_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
            if (!sent && clients_.contains(e->window) && e->event == clients_[e->window].frame)
                unmanage(e->window, false);
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
            if (clients_.contains(e->window) && e->event == clients_[e->window].frame) unmanage(e->window, true);
            break;
        }
        default: break;
        }
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    QRect screen_;
    Frames frames_;
    bool managing_ = false;
    std::mutex answerLock_;
    Extents answer_{};
    std::atomic<bool> misplaceNext_ = false;
    QHash<QByteArray, xcb_atom_t> atoms_;
    QHash<xcb_window_t, Client> clients_;
    QList<xcb_window_t> order_;  // managed windows, the newest last
    xcb_window_t focused_ = XCB_WINDOW_NONE;
};

TestWindowManager::TestWindowManager(const QString& display, Frames frames, bool announcesFrameRequests)
    : session_(std::make_unique<Session>(display, frames, announcesFrameRequests)) {
    if (!session_->managing()) return;
    ready_ = true;
    thread_ = std::thread([this] {
        while (!stop_) session_->run();
    });
}

TestWindowManager::~TestWindowManager() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void TestWindowManager::answerFrameRequestsWith(Extents extents) { session_->answerWith(extents); }

void TestWindowManager::misplaceNextRequest() { session_->misplaceNextRequest(); }

}  // namespace testing_support
