#include "widgets/FocusedButtonEnter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace app {

namespace {

bool isEnter(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    return mods == Qt::NoModifier && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter);
}

}  // namespace

bool FocusedButtonEnter::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || !button->hasFocus() || !isEnter(*static_cast<QKeyEvent*>(e))) return false;
    // The key is the button's alone: a dialog that saw it too would press its
    // default button as well. A held key presses once.
    if (!static_cast<QKeyEvent*>(e)->isAutoRepeat() && button->isEnabled()) button->click();
    return true;
}

}  // namespace app
