#pragma once

#include <QImage>

namespace resources {

// The toolbar's images, 24 x 24 pixels, one per command in button order:
// 1 measure, 2 open, 3 print, 4 export, 5 demonstration puff, 6 options, 7 about.
inline constexpr int ToolbarImageCount = 7;
inline constexpr int ToolbarImageSize = 24;

// The normal image, or with hot set the brighter one shown while the pointer is
// over the button. An index outside 1..7 gives a null image.
QImage ToolbarImage(int index, bool hot = false);

}  // namespace resources
