#include "input/Accents.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatforminputcontext.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <optional>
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
// it asked the control with the keys, and sends what it composes to that
// control: the gate keeps it, to go on as the key.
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
        if (e->type() == QEvent::InputMethodQuery && reading_) {
            auto* query = static_cast<QInputMethodQueryEvent*>(e);
            if (query->queries() != Qt::ImEnabled) return false;
            query->setValue(Qt::ImEnabled, false);
            return true;
        }
        if (e->type() == QEvent::InputMethod && offering_) {
            composed_ = static_cast<QInputMethodEvent*>(e)->commitString();
            return true;
        }
        return false;
    }

    // What the table did with a key offered.
    struct Offered {
        bool took = false;              // the table took the key
        std::optional<QString> letter;  // and composed this with it, which no control got
    };

    // Offers the key for the control with the keys now.
    Offered offer(QPlatformInputContext& table, const QKeyEvent& key) {
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
        composed_.reset();
        offering_ = true;
        const bool took = table.filterEvent(&key);
        offering_ = false;
        return {took, composed_};
    }

    // The control the last key the table took was for: an accent may wait there.
    QPointer<QObject> waitingIn;

private:
    bool reading_ = false;
    bool offering_ = false;
    std::optional<QString> composed_;
};

ComposeGate& gate() {
    static ComposeGate theGate;
    return theGate;
}

void dropAnAccentWaiting(QPlatformInputContext& table) {
    table.reset();
    gate().waitingIn = nullptr;
}

}  // namespace

void install() {
    QPlatformInputContext* table = composeTable();
    if (!table) return;
    qApp->installEventFilter(&gate());
    qApp->installNativeEventFilter(&gate());
    QObject::connect(qApp, &QGuiApplication::focusObjectChanged, &gate(), [table](QObject* control) {
        if (control != gate().waitingIn) dropAnAccentWaiting(*table);
    });
}

bool keptByTheComposeTable(Events::KeyEvent& key) {
    QPlatformInputContext* table = composeTable();
    if (!table || key.keyType != QEvent::KeyPress) return false;
    QObject* control = QGuiApplication::focusObject();
    // A key for a window the toolkit has not given the keys (a list open
    // over a box) is no typing in a box.
    QWindow* to = key.nullWindow() ? QGuiApplication::focusWindow() : key.window.data();
    if (!control || to != QGuiApplication::focusWindow()) {
        dropAnAccentWaiting(*table);
        return false;
    }
    QKeyEvent e(key.keyType, key.key, key.modifiers, key.nativeScanCode, key.nativeVirtualKey, key.nativeModifiers,
                key.unicode, key.repeat, key.repeatCount);
    e.setTimestamp(key.timestamp);
    const ComposeGate::Offered offered = gate().offer(*table, e);
    gate().waitingIn = offered.took && !offered.letter ? control : nullptr;
    if (!offered.took) return false;
    if (!offered.letter) return true;
    key.unicode = *offered.letter;
    return false;
}

}  // namespace app::Accents
