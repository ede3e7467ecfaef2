#include "input/ActiveWindow.h"

#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qwindowsysteminterface.h>

namespace app::ActiveWindow {

namespace {

// The windows that were active, the last one last.
QList<QPointer<QWindow>>& history() {
    static QList<QPointer<QWindow>> windows;
    return windows;
}

QWindow* lastShownBefore(const QWindow* gone) {
    for (auto it = history().crbegin(); it != history().crend(); ++it)
        if (*it != gone && isShown(*it)) return *it;
    return nullptr;
}

// Where the keys go back to once that window is gone.
QWindow* afterGone(const QWindow* gone) {
    QWindow* from = gone ? gone->transientParent() : nullptr;
    while (from && !isShown(from)) from = from->transientParent();
    return from ? from : lastShownBefore(gone);
}

}  // namespace

void noteActivated(QWindow* window) {
    if (!window) return;
    history().removeAll(window);
    history().removeAll(nullptr);
    history().append(window);
}

bool isShown(const QWindow* window) { return window && window->isVisible(); }

QWindow* boxInFrontOf(QWindow* window) {
    QWindow* box = nullptr;
    if (!window) return nullptr;
    if (!QGuiApplicationPrivate::instance()->isWindowBlocked(window, &box)) return nullptr;
    return box;
}

QWindow* shownFor(QWindow* meant) {
    QWindow* active = QGuiApplication::focusWindow();
    QWindow* to = isShown(meant) ? meant : isShown(active) ? active : afterGone(meant);
    QWindow* box = boxInFrontOf(to);
    return box ? box : to;
}

void activate(QWindow* window) {
    if (!isShown(window) || QGuiApplication::focusWindow() == window) return;
    // Delivered at once, past the door, which therefore does not see it.
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    QWindowSystemInterface::handleFocusWindowChanged<QWindowSystemInterface::SynchronousDelivery>(
        window, Qt::ActiveWindowFocusReason);
#else
    QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
        window, Qt::ActiveWindowFocusReason);
#endif
    noteActivated(window);
}

}  // namespace app::ActiveWindow
