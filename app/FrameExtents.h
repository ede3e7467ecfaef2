#pragma once

#include <QMargins>

namespace app {

// The frame the window manager draws around an ordinary top-level window,
// asked of it before the program's windows are shown, so that a window's
// first place already holds its frame: window managers of X desktops answer
// such a request for a window of the program's own that is never shown. None
// when the window system cannot tell: no X server, or a window manager that
// does not answer.
QMargins ExpectedFrame();

}  // namespace app
