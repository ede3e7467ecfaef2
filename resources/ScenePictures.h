#pragma once

#include <QImage>
#include <QSize>

namespace resources {

// The main window's background picture (resource 101), 1012 x 648 pixels.
QImage BackgroundPicture();

// The splash window's full-window picture, 640 x 480 pixels, dark enough for
// the white version and copyright lines drawn over it.
QImage SplashPicture();

// The about box's logo strip, drawn at the size it is shown (device pixels):
// the program's name and a line under it on the splash's dark backdrop.
QImage AboutLogo(const QSize& size);

// The banner at the top of every printed page (resource 102), 1350 x 120
// pixels: the program's name and signal motif in the report's blue on white.
QImage ReportBanner();

// The program's window icon, 64 x 64 pixels.
QImage ProgramIcon();

}  // namespace resources
