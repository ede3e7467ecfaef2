#pragma once

class QObject;

namespace app {

// The keys asked back for the program when the window system has left them
// on no window at all. A window manager that handles a box late, after the
// program has withdrawn it (a box opened and closed within a moment while
// the machine was busy), may hand the keys to the box then and leave them
// there, on a window that is gone: no key reaches any program, and the
// person sees the program's window but needs a click before its keys work.
//
// Each time the keys move on the X server, once the window manager has
// caught up with everything that reached it before, the program looks where
// they are. On none of its shown windows and on no other program's window,
// while a window of its own shows for the keys and is not minimised, it asks
// the window manager to make that window (the one the person sees with the
// keys, ActiveWindow.h) active again, and looks again once the window
// manager has caught up with that, until the keys are back. Keys another
// program's window has, or that the window manager says it has, stay there.
namespace StrandedKeys {

// Watches for as long as `owner` lives.
void install(QObject* owner);

}  // namespace StrandedKeys

}  // namespace app
