#pragma once

#include <QObject>
#include <QPointer>

class QWindow;

namespace testing_support {

// What a window manager does that the offscreen platform leaves out: a window
// that takes no focus (the floating status message) never becomes the active
// one. The offscreen platform activates every window it shows; while the
// stand-in lives, such an activation is handed back to the window that was
// active before, as the window system of a desktop would keep it.
class WindowManagerStandIn : public QObject {
public:
    WindowManagerStandIn();

private:
    void focusWindowChanged(QWindow* now);

    QPointer<QWindow> active_;
};

}  // namespace testing_support
