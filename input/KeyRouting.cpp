#include "input/KeyRouting.h"

#include "input/ActiveWindow.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace app::KeyRouting {

namespace {

using Events = QWindowSystemInterfacePrivate;

// The shown window a key meant for that window reaches.
QWindow* shownWindowFor(QWindow* meant) {
    if (ActiveWindow::isShown(meant)) return meant;
    QWindow* active = QGuiApplication::focusWindow();
    return ActiveWindow::isShown(active) ? active : ActiveWindow::afterGone(meant);
}

// The window the person sees with the keys, for a key meant for that window.
QWindow* windowFor(QWindow* meant) {
    QWindow* to = shownWindowFor(meant);
    if (QWindow* box = ActiveWindow::boxInFrontOf(to)) to = box;
    return to;
}

}  // namespace

void route(Events::KeyEvent& key) {
    const QPointer<QWindow> meant = key.nullWindow() ? QGuiApplication::focusWindow() : key.window.data();
    QPointer<QWindow> to = windowFor(meant);
    if (!to) return;
    // The program has no active window the person sees once a box closed
    // before the window manager ever handed it the keys: the key tells where
    // the window system has them.
    if (to != meant || !ActiveWindow::isShown(QGuiApplication::focusWindow())) {
        ActiveWindow::activate(to);
        // Its handlers ran meanwhile, and may have closed it or opened a box.
        if (!ActiveWindow::isShown(to) || ActiveWindow::boxInFrontOf(to)) to = windowFor(meant);
        if (!to) return;
    }
    if (to == meant) return;
    key.window = to;
    key.flags &= ~Events::WindowSystemEvent::NullWindow;
}

}  // namespace app::KeyRouting
