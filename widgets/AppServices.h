#pragma once

class QMdiArea;
class QWidget;

namespace app {

// Closes every child window of a window area, the active one first. A child
// whose own close handling refuses stops the walk: the result is false, that
// child stays open and the ones closed before it stay closed. True also when
// there was no child window (or no area).
bool UnloadAllChildForms(QMdiArea* area);

// Unloads a window from inside it: the child window of the window area that
// holds it, so that no empty frame stays behind, or the window itself while
// no window area holds it.
void UnloadOwnWindow(QWidget* window);

// Shows a window above every other one and returns once it is on the screen
// and painted, so that it is seen while the caller goes on working without
// running events. centre: first placed in the middle of the screen. While it
// waits for the window system only that system's events run, no timer and no
// input. False when the window was deleted meanwhile: the caller then uses
// nothing of it (nor itself, when it is the window).
bool ShowOnTopNow(QWidget* window, bool centre);

}  // namespace app
