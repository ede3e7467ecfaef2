#include "tests/support/WindowSystemClick.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qpa/qwindowsysteminterface.h>
#include <gtest/gtest.h>

namespace testing_support {

namespace {

// The pointer's clock: each click a second after the one before, never
// taken for a double click.
ulong clock() {
    static ulong now = 0;
    return now += 1000;
}

void send(QWindow* window, QPointF at, QPointF global, Qt::MouseButtons buttons, QEvent::Type type) {
    QWindowSystemInterface::handleMouseEvent(window, clock(), at, global, buttons, Qt::LeftButton, type);
}

}  // namespace

bool clickThroughTheWindowSystem(QWidget* control) {
    QWindow* window = control->window()->windowHandle();
    if (!control->isVisible() || !window) {
        ADD_FAILURE() << "no window shows " << control->objectName().toStdString();
        return false;
    }
    const QPoint middle = control->rect().center();
    const QPointF at = control->mapTo(control->window(), middle);
    const QPointF global = control->mapToGlobal(middle);
    send(window, at, global, Qt::LeftButton, QEvent::MouseButtonPress);
    send(window, at, global, Qt::NoButton, QEvent::MouseButtonRelease);
    QWindowSystemInterface::flushWindowSystemEvents();
    QApplication::processEvents();
    return true;
}

}  // namespace testing_support
