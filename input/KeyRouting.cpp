#include "input/KeyRouting.h"

#include "input/ActiveWindow.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace app::KeyRouting {

void route(WindowSystemEvent& key) {
    const QPointer<QWindow> meant = key.window();
    QPointer<QWindow> to = ActiveWindow::shownFor(meant);
    if (!to) return;
    // The program has no active window the person sees once a box closed
    // before the window manager ever handed it the keys: the key tells where
    // the window system has them.
    if (to != meant || !ActiveWindow::isShown(QGuiApplication::focusWindow())) {
        ActiveWindow::activate(to);
        // Its handlers ran meanwhile, and may have closed it or opened a box.
        if (!ActiveWindow::isShown(to) || ActiveWindow::boxInFrontOf(to)) to = ActiveWindow::shownFor(meant);
        if (!to) return;
    }
    if (to == meant) return;
    key.addressKeyTo(to);
}

}  // namespace app::KeyRouting
