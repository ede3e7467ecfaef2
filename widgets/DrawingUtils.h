#pragma once

// Window helpers the splash, status and busy windows share, and the colour
// helpers every window that reads a colour setting uses.
#include "core/Colours.h"

#include <QString>

class QWidget;

namespace app {

// Keeps the window above every window that is not itself kept on top, without
// moving or resizing it.
void SetTopMost(QWidget* window);

// Moves the window so that it stands in the middle of its screen (the primary
// screen when it has none yet), whatever window owns it.
void CentreOnScreen(QWidget* window);

}  // namespace app
