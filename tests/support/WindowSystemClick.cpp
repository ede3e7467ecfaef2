#include "tests/support/WindowSystemClick.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <QtGui/qpa/qwindowsysteminterface.h>
#include <gtest/gtest.h>

namespace testing_support {

void WindowSystemMouse::click(QPoint global) {
    send(global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    send(global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

void WindowSystemMouse::clickAfter(int apartMs, QPoint global) {
    time_ += apartMs;
    click(global);
}

void WindowSystemMouse::doubleClick(QPoint global, int apartMs) {
    click(global);
    clickAfter(apartMs, global);
}

void WindowSystemMouse::moveAfter(int afterMs, QPoint global) {
    time_ += afterMs;
    send(global, Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
}

void WindowSystemMouse::send(QPoint global, Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type) {
    QWindow* window = QGuiApplication::topLevelAt(global);
    ASSERT_NE(window, nullptr) << "no window under the pointer";
    // Queued, as the window system queues a person's clicks, then handled.
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, ulong(time_), window->mapFromGlobal(global), global, state, button, type, Qt::NoModifier);
    QWindowSystemInterface::flushWindowSystemEvents();
}

bool clickThroughTheWindowSystem(QWidget* control) {
    if (!control->isVisible()) {
        ADD_FAILURE() << "no window shows " << control->objectName().toStdString();
        return false;
    }
    static WindowSystemMouse mouse;
    mouse.pause();  // never taken for a double click
    mouse.click(control->mapToGlobal(control->rect().center()));
    QApplication::processEvents();
    return true;
}

}  // namespace testing_support
