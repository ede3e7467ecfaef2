#pragma once

#include "core/Twips.h"

#include <QWidget>
#include <utility>

namespace app {

// Places a control at its left, top, width and height given in twips.
inline void place(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                         TwipsToPixels(height));
}

// Moves a control to its left and top in twips, keeping its size.
inline void placeAt(QWidget* control, int left, int top) {
    control->move(TwipsToPixels(left), TwipsToPixels(top));
}

// Gives a window its fixed inner size in twips.
inline void setFixedSizeTwips(QWidget* window, int width, int height) {
    window->setFixedSize(TwipsToPixels(width), TwipsToPixels(height));
}

// Creates a control of type T on a parent with its objectName set to the name
// the program uses for it.
template <typename T, typename... Args>
T* makeControl(QWidget* parent, const QString& name, Args&&... args) {
    T* control = new T(std::forward<Args>(args)..., parent);
    control->setObjectName(name);
    return control;
}

}  // namespace app
