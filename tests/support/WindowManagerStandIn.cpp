#include "tests/support/WindowManagerStandIn.h"

#include <QGuiApplication>
#include <QWindow>

namespace testing_support {

WindowManagerStandIn::WindowManagerStandIn() : active_(QGuiApplication::focusWindow()) {
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &WindowManagerStandIn::focusWindowChanged);
}

void WindowManagerStandIn::focusWindowChanged(QWindow* now) {
    if (!now) return;
    if (!now->flags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
        active_ = now;
        return;
    }
    if (active_ && active_->isVisible()) active_->requestActivate();
}

}  // namespace testing_support
