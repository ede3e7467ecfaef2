// Where a held key's repeats do what the key is held for: moving and typing
// repeat; a key that would press, choose, answer or confirm again does not.
#include "input/RepeatingKeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

// Each row makes one repeated key press and asks app::RepeatsAt about it together with the widget
// in focus. The press is passed as an argument and never delivered, so the windows need not be
// shown and no row can affect the next.
TEST(RepeatingKeys, MoveAndTypeRepeatAndNothingElse) {
    QWidget window;
    auto* box = new QLineEdit(&window);
    auto* readOnlyBox = new QLineEdit(&window);
    // Differs from box only in being read-only, which turns the answer for Space around: true in
    // box, false here.
    readOnlyBox->setReadOnly(true);
    auto* lines = new QPlainTextEdit(&window);
    auto* warning = new QPlainTextEdit(&window);
    // The same pairing for Enter: a new line in the editable text, so it repeats, but not in this
    // one.
    warning->setReadOnly(true);
    auto* button = new QPushButton(&window);
    auto* list = new QListWidget(&window);
    QMessageBox message;
    // Created and owned by the message box. A letter repeats on the list, yet Y on this button
    // must not, so a letter's answer depends on the focus too.
    QPushButton* yes = message.addButton(QMessageBox::Yes);
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // What the event carries as typed text, apart from its key: Ctrl+M carries "\r" like Enter
        // while its key stays Key_M.
        const char* text;
        // Null in the F10 row, so RepeatsAt must also answer when no widget has the focus.
        QWidget* focus;
        bool repeats;
    } cases[] = {
        {"Down on a list", Qt::Key_Down, Qt::NoModifier, "", list, true},
        {"Page Down on a list", Qt::Key_PageDown, Qt::NoModifier, "", list, true},
        {"Tab on a button", Qt::Key_Tab, Qt::NoModifier, "\t", button, true},
        {"Shift+Tab on a button", Qt::Key_Backtab, Qt::ShiftModifier, "", button, true},
        {"Ctrl+Left in a box", Qt::Key_Left, Qt::ControlModifier, "", box, true},
        {"a letter on a list", Qt::Key_A, Qt::NoModifier, "a", list, true},
        {"a capital in a box", Qt::Key_A, Qt::ShiftModifier, "A", box, true},
        {"Backspace in a box", Qt::Key_Backspace, Qt::NoModifier, "\b", box, true},
        {"Space in a box", Qt::Key_Space, Qt::NoModifier, " ", box, true},
        {"Delete in a box", Qt::Key_Delete, Qt::NoModifier, "\x7f", box, true},
        {"Enter in a box of several lines", Qt::Key_Return, Qt::NoModifier, "\r", lines, true},
        {"Shift held alone", Qt::Key_Shift, Qt::ShiftModifier, "", button, true},
        {"Enter on a button", Qt::Key_Return, Qt::NoModifier, "\r", button, false},
        {"Enter in a box of one line", Qt::Key_Return, Qt::NoModifier, "\r", box, false},
        {"keypad Enter on a list", Qt::Key_Enter, Qt::KeypadModifier, "\r", list, false},
        {"Enter in a read-only text", Qt::Key_Return, Qt::NoModifier, "\r", warning, false},
        {"Space on a button", Qt::Key_Space, Qt::NoModifier, " ", button, false},
        {"Space on a list", Qt::Key_Space, Qt::NoModifier, " ", list, false},
        {"Space in a read-only box", Qt::Key_Space, Qt::NoModifier, " ", readOnlyBox, false},
        {"Delete on a list", Qt::Key_Delete, Qt::NoModifier, "\x7f", list, false},
        {"Esc in a box", Qt::Key_Escape, Qt::NoModifier, "\x1b", box, false},
        {"F2 on a list", Qt::Key_F2, Qt::NoModifier, "", list, false},
        {"Insert on a list", Qt::Key_Insert, Qt::NoModifier, "", list, false},
        {"F10", Qt::Key_F10, Qt::NoModifier, "", nullptr, false},
        {"Ctrl+M in a box", Qt::Key_M, Qt::ControlModifier, "\r", box, false},
        {"Alt+Down on a list", Qt::Key_Down, Qt::AltModifier, "", list, false},
        {"a letter in a message", Qt::Key_Y, Qt::NoModifier, "y", yes, false},
    };
    for (const auto& c : cases) {
        // The final true marks the press as an auto-repeat; without it the event would stand for
        // the first press of the key.
        const QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text), true);
        EXPECT_EQ(app::RepeatsAt(press, c.focus), c.repeats) << c.what;
    }
}
