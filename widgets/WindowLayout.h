#pragma once

#include "core/Twips.h"

#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <utility>

namespace app {

// Places a control at its left, top, width and height given in twips.
inline void place(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                         TwipsToPixels(height));
}

// The same with the left, top, width and height in one rectangle of twips.
inline void place(QWidget* control, const QRect& twips) {
    place(control, twips.x(), twips.y(), twips.width(), twips.height());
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

// Creates a push button with its name and caption, places it at its twips and
// connects its click to the window's handler.
template <typename Receiver, typename Handler>
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QRect& twips, Receiver* receiver, Handler handler) {
    auto* button = makeControl<QPushButton>(parent, name, caption);
    place(button, twips);
    QObject::connect(button, &QPushButton::clicked, receiver, handler);
    return button;
}

}  // namespace app
