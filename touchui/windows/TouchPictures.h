#pragma once

#include <QIcon>
#include <QString>

class QWidget;

namespace touchui {

// The pictures of the touch keys, drawn in code.
QIcon CloseKeyPicture();   // a bar above a downward triangle
QIcon ShiftKeyPicture();   // a hollow upward arrow
QIcon ArrowPicture(bool up);

// The borderless panel in the application-workspace colour behind a pop-up's
// keys, at the window's origin with the given size in twips.
QWidget* MakeKeyPanel(QWidget* window, const QString& name, int widthTwips, int heightTwips);

}  // namespace touchui
