#include "app/AltTap.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <xcb/xcb.h>

namespace app {

namespace {

bool isAltAlone(const QKeyEvent& key) {
    return key.key() == Qt::Key_Alt && (key.modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
}

// A click or a turn of the wheel with Alt held.
bool isPointerPress(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress: return true;
    default: return false;
    }
}

// The modifier keys and pointer buttons a key event says are down; the
// locks (Caps Lock, Num Lock) are not held.
constexpr std::uint16_t kHeldMask = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_3 |
                                    XCB_MOD_MASK_4 | XCB_MOD_MASK_5 | XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 |
                                    XCB_BUTTON_MASK_3 | XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;

// A grab of the keyboard or the pointer by another client, begun or ended.
bool isGrab(const xcb_generic_event_t& event) {
    std::uint8_t mode = XCB_NOTIFY_MODE_NORMAL;
    switch (event.response_type & 0x7f) {
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: mode = reinterpret_cast<const xcb_focus_in_event_t&>(event).mode; break;
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY: mode = reinterpret_cast<const xcb_enter_notify_event_t&>(event).mode; break;
    default: return false;
    }
    return mode == XCB_NOTIFY_MODE_GRAB || mode == XCB_NOTIFY_MODE_UNGRAB;
}

}  // namespace

AltTap::AltTap(QWidget& window)
    : QObject(&window), window_(window), onX_(QGuiApplication::platformName() == QLatin1String("xcb")) {
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { alone_ = false; });
    qApp->installEventFilter(this);
    if (onX_) qApp->installNativeEventFilter(this);
}

// The window's own key events come first to its window-system window: each
// key is seen once there, before any control.
bool AltTap::keysInWindow(QObject* watched) const {
    return watched == window_.windowHandle() && QApplication::activeWindow() == &window_ &&
           !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

bool AltTap::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
        if (!isAltAlone(*static_cast<QKeyEvent*>(e))) alone_ = false;
        else if (type == QEvent::KeyPress && keysInWindow(watched)) alone_ = true;
    } else if (type == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() != Qt::Key_Alt || key->isAutoRepeat() || !alone_) return false;
        alone_ = false;
        if (keysInWindow(watched) && aloneOnTheWire(*key)) emit tapped();
    } else if (isPointerPress(type) ||
               ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Close) && watched == &window_)) {
        alone_ = false;
    }
    return false;
}

bool AltTap::aloneOnTheWire(const QKeyEvent& release) const {
    if (!onX_) return true;
    const std::pair<std::uint8_t, std::uint32_t> seen(std::uint8_t(release.nativeScanCode()),
                                                      std::uint32_t(release.timestamp()));
    return std::find(aloneReleases_.begin(), aloneReleases_.end(), seen) != aloneReleases_.end();
}

// The window system hands on its events in a batch: these look at each as it
// comes, in the order the keys and grabs really came.
bool AltTap::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto& event = *static_cast<const xcb_generic_event_t*>(message);
    switch (event.response_type & 0x7f) {
    case XCB_KEY_PRESS: {
        const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
        // Only a held key repeats its own press. A press with nothing held
        // starts afresh, even when the window system never showed the last
        // key let go: a window manager's grab took it (Alt+Tab), or no
        // window had the keys when it went up (a dialog just gone).
        const bool nothingHeld = (key.state & kHeldMask) == 0;
        if (key.detail != lastKey_ || nothingHeld) {
            lastKey_ = key.detail;
            lastAlone_ = nothingHeld;
        }
        break;
    }
    case XCB_KEY_RELEASE: {
        const auto& key = reinterpret_cast<const xcb_key_release_event_t&>(event);
        if (key.detail == lastKey_ && lastAlone_) {
            aloneReleases_.emplace_back(key.detail, key.time);
            if (aloneReleases_.size() > 8) aloneReleases_.pop_front();
        }
        lastAlone_ = false;
        break;
    }
    default:
        if (isGrab(event)) lastAlone_ = false;
        break;
    }
    return false;
}

}  // namespace app
