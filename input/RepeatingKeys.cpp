/*
 * Decides from a key and the control that has the keys whether a repeat counts there. RepeatsAt is
 * a chain of tests in which the first match settles the answer, so their order is part of the
 * rule. Where typing matters, it goes by the control's type and whether it can be edited, or by a
 * property that TypesTheKeys sets on a whole window.
 */
#include "input/RepeatingKeys.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace app {

namespace {

constexpr char kTypesTheKeys[] = "typesTheKeys";

bool movesOrDeletesBack(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace: return true;
    default: return false;
    }
}

bool severalLinesOfText(const QWidget* w) {
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(w)) return !rich->isReadOnly();
    return false;
}

// A box the keys type into.
bool takesTyping(const QWidget* w) {
    // The mark counts for whatever control in the window has the keys, so it comes before the
    // tests by type.
    if (w && w->window()->property(kTypesTheKeys).toBool()) return true;
    if (const auto* line = qobject_cast<const QLineEdit*>(w)) return !line->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) return !spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->isEditable();
    return severalLinesOfText(w);
}

bool isPrintable(const QString& text) {
    // A key without text types nothing, and one space or control character makes the whole text
    // fail.
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (!c.isPrint() || c.isSpace()) return false;
    return true;
}

}  // namespace

void TypesTheKeys(QWidget* window) { window->setProperty(kTypesTheKeys, true); }

bool IsModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock: return true;
    default: return false;
    }
}

bool RepeatsAt(const QKeyEvent& key, const QWidget* focus) {
    const int code = key.key();
    // Held alone they act on nothing; the rules that watch them (a lone Alt
    // to the toolbar) see them as before.
    if (IsModifierKey(code)) return true;
    const Qt::KeyboardModifiers mods = key.modifiers();
    if (mods & Qt::AltModifier) return false;  // Alt with a key is a command
    // After the Alt test but before the Ctrl one: a held Ctrl+Left repeats, a held Alt+Left does
    // not.
    if (movesOrDeletesBack(code)) return true;
    // Also before the Ctrl test, so Ctrl+Delete repeats in a box that takes typing, while
    // Ctrl+Space does not.
    if (code == Qt::Key_Delete) return takesTyping(focus);
    if (mods & (Qt::ControlModifier | Qt::MetaModifier)) return false;  // a command's shortcut
    if (code == Qt::Key_Space) return takesTyping(focus);
    // Goes past takesTyping, so a window marked by TypesTheKeys gets no repeated Enter by its
    // mark; a null focus fails both casts and gives false.
    if (code == Qt::Key_Return || code == Qt::Key_Enter) return severalLinesOfText(focus);
    // A message box presses the button of a letter typed there.
    return isPrintable(key.text()) && !(focus && qobject_cast<const QMessageBox*>(focus->window()));
}

}  // namespace app
