#include "core/WhereTheKeysAre.h"

#include "core/ProgramXConnection.h"
#include "core/XProperties.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QObject>

#include <optional>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace app {

namespace {

enum class Holder { TheProgram, AnotherProgram, NoProgram };

// A client holds the keyboard for a moment (the window manager switching
// windows with Alt+Tab, a menu): the focus and the active window it shows
// meanwhile are its own business, not where the person left the keys.
bool keyboardGrabbed = false;

// What the X server knows of the windows, at one look.
class XLook {
public:
    XLook(xcb_connection_t* c, const QList<std::uint32_t>& shown) : c_(c), shown_(shown), root_(XRoot(c)) {
        const xcb_setup_t* setup = xcb_get_setup(c);
        idMask_ = setup->resource_id_mask;
        ours_ = setup->resource_id_base & ~idMask_;
        const std::vector<std::uint32_t> check =
            XValues(c, root_, XAtom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
        windowManager_ = check.empty() || check.front() == XCB_WINDOW_NONE ? std::nullopt
                                                                           : std::optional(check.front() & ~idMask_);
    }

    std::uint32_t focus() const {
        const XReply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        return focus ? focus->focus : std::uint32_t(XCB_WINDOW_NONE);
    }
    // The window manager's active window; none when it names none.
    std::optional<std::uint32_t> active() const {
        const std::vector<std::uint32_t> active =
            XValues(c_, root_, XAtom(c_, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
        return active.empty() ? std::nullopt : std::optional(active.front());
    }

    Holder holderOf(std::uint32_t window) const {
        if (window == XCB_WINDOW_NONE || window == XCB_INPUT_FOCUS_POINTER_ROOT || window == root_)
            return Holder::NoProgram;
        const std::uint32_t owner = window & ~idMask_;
        if (owner == ours_) return insideShown(window) ? Holder::TheProgram : Holder::NoProgram;
        if (owner == windowManager_ || !exists(window)) return Holder::NoProgram;
        return Holder::AnotherProgram;
    }

private:
    // The window is one of the shown ones, or a window inside one.
    bool insideShown(std::uint32_t window) const {
        while (window != XCB_WINDOW_NONE && window != root_) {
            if (shown_.contains(window)) return true;
            const XReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr));
            window = tree ? tree->parent : std::uint32_t(XCB_WINDOW_NONE);
        }
        return false;
    }
    bool exists(std::uint32_t window) const {
        return XReply<xcb_get_window_attributes_reply_t>(
                   xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr)) != nullptr;
    }

    xcb_connection_t* c_;
    const QList<std::uint32_t>& shown_;
    std::uint32_t root_;
    std::uint32_t idMask_ = 0;
    std::uint32_t ours_ = 0;                     // the part of an id that names the program
    std::optional<std::uint32_t> windowManager_;  // and the window manager
};

// Tells of the X events that say the keys may have moved.
class KeysWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    KeysWatch(QObject* context, xcb_connection_t* c, std::function<void()> moved)
        : QObject(context), moved_(std::move(moved)), root_(XRoot(c)), active_(XAtom(c, "_NET_ACTIVE_WINDOW")) {
        // The toolkit hears of the root's property changes already; the
        // program's connection keeps whatever it asked for.
        const XReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root_), nullptr));
        const std::uint32_t events = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &events);
        xcb_flush(c);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT: {
            const std::uint8_t mode = reinterpret_cast<const xcb_focus_in_event_t*>(event)->mode;
            keyboardGrabbed = mode == XCB_NOTIFY_MODE_GRAB || mode == XCB_NOTIFY_MODE_WHILE_GRABBED;
            moved_();
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (change->window == root_ && change->atom == active_) moved_();
            break;
        }
        default: break;
        }
        return false;
    }

private:
    std::function<void()> moved_;
    xcb_window_t root_;
    xcb_atom_t active_;
};

}  // namespace

KeysAt WhereTheKeysAre(const QList<std::uint32_t>& shown) {
    xcb_connection_t* c = ProgramXConnection();
    if (!c) return KeysAt::TheProgram;
    if (keyboardGrabbed) return KeysAt::AnotherProgram;
    const XLook look(c, shown);
    const Holder byFocus = look.holderOf(look.focus());
    const std::optional<std::uint32_t> active = look.active();
    const Holder byManager = active ? look.holderOf(*active) : Holder::TheProgram;
    if (byFocus == Holder::AnotherProgram || byManager == Holder::AnotherProgram) return KeysAt::AnotherProgram;
    if (byFocus == Holder::TheProgram && byManager == Holder::TheProgram) return KeysAt::TheProgram;
    return KeysAt::NoProgram;
}

void WatchTheKeys(QObject* context, std::function<void()> moved) {
    if (xcb_connection_t* c = ProgramXConnection()) new KeysWatch(context, c, std::move(moved));
}

}  // namespace app
