#include "input/FocusedButtonEnter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace app {

namespace {

bool isEnter(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    return mods == Qt::NoModifier && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter);
}

// A push button, or a tool button of a window's own (a panel's fold button);
// a toolbar's buttons answer the toolbar's keys.
QAbstractButton* enterButton(QObject* watched) {
    if (auto* push = qobject_cast<QPushButton*>(watched)) return push;
    auto* tool = qobject_cast<QToolButton*>(watched);
    return tool && !qobject_cast<QToolBar*>(tool->parentWidget()) ? tool : nullptr;
}

}  // namespace

bool FocusedButtonEnter::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    QAbstractButton* button = enterButton(watched);
    if (!button || !button->hasFocus() || !isEnter(*static_cast<QKeyEvent*>(e))) return false;
    // The key is the button's alone: a dialog that saw it too would press its
    // default button as well. A held key presses once.
    if (!static_cast<QKeyEvent*>(e)->isAutoRepeat() && button->isEnabled()) button->click();
    return true;
}

}  // namespace app
