#pragma once

class QTabBar;
class QWidget;

namespace app {

// Ctrl+Tab and Ctrl+Shift+Tab turn `pages` to the next and the previous page,
// round from the last to the first, wherever the keys are in `window`, as a
// click on that tab does. They are the window's shortcuts, so they come before
// its controls' own keys, and inside the main window's window area before the
// area, which would take them to step through its windows.
void TurnPagesWithCtrlTab(QWidget* window, QTabBar* pages);

}  // namespace app
