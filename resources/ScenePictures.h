#pragma once

#include <QImage>

namespace resources {

// The main window's background picture (resource 101), 1012 x 648 pixels.
QImage BackgroundPicture();

// The splash window's full-window picture, 640 x 480 pixels, dark enough for
// the white version and copyright lines drawn over it.
QImage SplashPicture();

// The program's window icon, 64 x 64 pixels.
QImage ProgramIcon();

}  // namespace resources
