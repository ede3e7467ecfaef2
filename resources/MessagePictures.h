#pragma once

#include <QImage>

namespace resources {

// The warning picture of the continue-or-abort box: a yellow triangle with a
// black exclamation mark, 31 x 28 pixels.
QImage WarningPicture();

// The error picture of the message boxes and the missing-database dialog: a red
// disc with a white cross, 32 x 32 pixels.
QImage ErrorPicture();

// The question picture of the race deletion question: a white question mark
// on a blue disc, 32 x 32 pixels.
QImage QuestionPicture();

}  // namespace resources
