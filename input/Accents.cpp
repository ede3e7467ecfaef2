#include "input/Accents.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatforminputcontext.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <xcb/xcb.h>

namespace app::Accents {

namespace {

using Events = QWindowSystemInterfacePrivate;

// The platform's compose table: the input method of an X desktop unless the
// person chose another.
QPlatformInputContext* composeTable() {
    QPlatformInputContext* method = QGuiApplicationPrivate::platformIntegration()->inputContext();
    return method && qstrcmp(method->metaObject()->className(), "QComposeInputContext") == 0 ? method : nullptr;
}

// Stands between the compose table and the controls. The table composes only
// for a control that takes the input method, as the toolkit last found when
// it asked the control with the keys.
class ComposeGate final : public QObject, public QAbstractNativeEventFilter {
public:
    // A key the platform reads meets a table that composes for no control.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        if ((static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) != XCB_KEY_PRESS) return false;
        reading_ = true;
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
        reading_ = false;
        return false;
    }

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::InputMethodQuery || !reading_) return false;
        auto* query = static_cast<QInputMethodQueryEvent*>(e);
        if (query->queries() != Qt::ImEnabled) return false;
        query->setValue(Qt::ImEnabled, false);
        return true;
    }

    // Offers the key for the control with the keys now; whether the table took it.
    static bool offer(QPlatformInputContext& table, const QKeyEvent& key) {
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
        return table.filterEvent(&key);
    }

private:
    bool reading_ = false;
};

ComposeGate& gate() {
    static ComposeGate theGate;
    return theGate;
}

}  // namespace

void install() {
    if (!composeTable()) return;
    qApp->installEventFilter(&gate());
    qApp->installNativeEventFilter(&gate());
}

bool keptByTheComposeTable(Events::KeyEvent& key) {
    QPlatformInputContext* table = composeTable();
    if (!table || key.keyType != QEvent::KeyPress) return false;
    // A key for a window the toolkit has not given the keys (a list open
    // over a box) is no typing in a box.
    QWindow* to = key.nullWindow() ? QGuiApplication::focusWindow() : key.window.data();
    if (!QGuiApplication::focusObject() || to != QGuiApplication::focusWindow()) return false;
    QKeyEvent e(key.keyType, key.key, key.modifiers, key.nativeScanCode, key.nativeVirtualKey, key.nativeModifiers,
                key.unicode, key.repeat, key.repeatCount);
    e.setTimestamp(key.timestamp);
    return ComposeGate::offer(*table, e);
}

}  // namespace app::Accents
