#include "widgets/DrawingUtils.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace app {

void SetTopMost(QWidget* window) {
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return;
    // Changing window flags re-creates the native window and hides it; put it
    // back where it was and show it again when it was showing.
    const bool wasVisible = window->isVisible();
    const QRect where = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->setGeometry(where);
    if (wasVisible) window->show();
}

void CentreOnScreen(QWidget* window) {
    if (!window) return;
    const QScreen* screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->geometry().center());
    window->move(frame.topLeft());
}

}  // namespace app
