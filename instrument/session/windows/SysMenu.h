#pragma once

class QMdiSubWindow;

// Takes the close command away from a child window: no close box (nor window
// menu button) in its title bar, Close greyed in its window menu (and with it
// Ctrl+F4), and a user's close refused. Only its owner closes it then, through closeByOwner(). Taking it away
// twice is harmless; enabling gives everything back.
class SysMenu {
public:
    void setWindow(QMdiSubWindow* window) { window_ = window; }
    void setEnableCloseButton(bool enable);

    // The owner's own close, which goes through whatever the user may do.
    // Returns what the window's close returned.
    static bool closeByOwner(QMdiSubWindow* window);
    // Whether the user can close the window now.
    static bool closeEnabled(const QMdiSubWindow* window);

private:
    QMdiSubWindow* window_ = nullptr;
};
