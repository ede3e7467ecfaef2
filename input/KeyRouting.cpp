#include "input/KeyRouting.h"

#include "input/ActiveWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatforminputcontext.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace app::KeyRouting {

namespace {

using Events = QWindowSystemInterfacePrivate;

bool offeredToTheInputMethod(const Events::KeyEvent& key) {
    QPlatformInputContext* method = QGuiApplicationPrivate::platformIntegration()->inputContext();
    if (!method) return false;
    QKeyEvent e(key.keyType, key.key, key.modifiers, key.nativeScanCode, key.nativeVirtualKey, key.nativeModifiers,
                key.unicode, key.repeat, key.repeatCount);
    e.setTimestamp(key.timestamp);
    return method->filterEvent(&e);
}

}  // namespace

bool route(Events::KeyEvent& key) {
    QWindow* meant = key.nullWindow() ? QGuiApplication::focusWindow() : key.window.data();
    QWindow* to = ActiveWindow::shownFor(meant);
    if (!to) return false;
    // The program has no active window the person sees once a box closed
    // before the window manager ever handed it the keys: the key tells where
    // the window system has them.
    if (to != meant || !ActiveWindow::isShown(QGuiApplication::focusWindow())) ActiveWindow::activate(to);
    if (to == meant) return false;
    key.window = to;
    key.flags &= ~Events::WindowSystemEvent::NullWindow;
    return offeredToTheInputMethod(key);
}

}  // namespace app::KeyRouting
