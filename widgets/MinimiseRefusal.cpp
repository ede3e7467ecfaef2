/*
 * Undoes a minimise that a window may not keep: the event filter only decides, and a queued call
 * restores the window and puts an open modal dialog back in front.
 */
#include "widgets/MinimiseRefusal.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace app {

namespace {

bool mayStayMinimised(const QWidget& window) {
    return window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint) && !QApplication::activeModalWidget();
}

void restore(QWidget* window) {
    // Clears only the minimised bit, so a window that was also maximised comes back maximised.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

}  // namespace

bool MinimiseRefusal::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::WindowStateChange) return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !window->isWindow() || !window->isMinimized() || mayStayMinimised(*window)) return false;
    // After the change is through: the window learns its new state first.
    QMetaObject::invokeMethod(
        this, [target = QPointer<QWidget>(window)] {
            // Tested again, since the window may be destroyed or already restored before the
            // queued call runs.
            if (target && target->isMinimized()) restore(target);
        },
        Qt::QueuedConnection);
    return false;
}

}  // namespace app
