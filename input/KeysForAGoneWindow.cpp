/*
 * Changes the target window of X key events before the toolkit reads them. A native event filter
 * checks each key press and release, and when the window id belongs to this connection but to none
 * of the toolkit's windows, it writes the shown window's id into the event itself. The filter
 * returns false throughout, so the toolkit then handles the event as usual.
 */
#include "input/KeysForAGoneWindow.h"

#include "core/ProgramXConnection.h"
#include "input/ActiveWindow.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

namespace app::KeysForAGoneWindow {

namespace {

// A window the toolkit knows: one of the program's windows now.
bool known(xcb_window_t id) {
    // The handle is tested first because winId() would create a native window for one that has
    // none yet.
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle() && window->winId() == id) return true;
    return false;
}

class Readdress final : public QAbstractNativeEventFilter {
public:
    explicit Readdress(const xcb_setup_t* setup) : base_(setup->resource_id_base), mask_(setup->resource_id_mask) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const std::uint8_t kind = static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        // Press and release share one layout.
        auto* key = static_cast<xcb_key_press_event_t*>(message);
        if (!ours(key->event) || known(key->event)) return false;
        QWindow* to = ActiveWindow::shownFor(QGuiApplication::focusWindow());
        if (to && to->handle()) key->event = xcb_window_t(to->winId());
        return false;
    }

private:
    // With base 0x2400000 and mask 0x1fffff, 0x2400007 is ours: clearing the mask's bits leaves
    // the base.
    bool ours(xcb_window_t id) const { return (id & ~mask_) == base_; }

    std::uint32_t base_;
    std::uint32_t mask_;
};

}  // namespace

void install() {
    static const bool installed = [] {
        if (xcb_connection_t* connection = ProgramXConnection())
            qApp->installNativeEventFilter(new Readdress(xcb_get_setup(connection)));
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace app::KeysForAGoneWindow
