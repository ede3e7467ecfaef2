#pragma once

#include "input/InputSteps.h"

namespace app {

// A key the window manager takes acts before the keys the person typed after
// it. The window manager takes such a key (Alt+F4) from the keyboard while
// the program has the keys (the program's window loses them to its grab for
// that moment) and asks the program to close its window once it has handled
// the key; the keys typed on at once reach the program straight from the X
// server, ahead of that request. Alt+F4, n, Alt+F4, y typed in one burst
// reached the program as n and y first, then the two requests: the n and the
// y acted in the main window, and the second quit question waited for an
// answer already spent.
//
// So from the moment the window manager takes the keyboard away until it has
// caught up with everything that reached it (core/WindowManagerCatchUp), a
// person's input waits at the door, and so do the window manager's requests
// to close a window; then it all goes on in the order the person made it, by
// the X server's time stamps, a close request at the time of the key that
// asked for it. The program's own menus, which take the keyboard themselves,
// hold nothing back.
namespace WindowManagerKeysFirst {

// Watches the keyboard from now on, once for the run; off X nothing.
void install();
// True when the event waits (it will come again through the door later).
bool holds(const WindowSystemEvent& e);

}  // namespace WindowManagerKeysFirst

}  // namespace app
