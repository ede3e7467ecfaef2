#pragma once

#include <QImage>

namespace resources {

// The picture of the Edit buttons: a yellow pencil lying from the lower left to
// the upper right, size x size pixels on a transparent ground. It carries no
// black line art, so the style's greyed form of it looks disabled.
QImage EditPicture(int size = 16);

}  // namespace resources
