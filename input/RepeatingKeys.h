#pragma once

class QKeyEvent;
class QWidget;

namespace app {

// Whether a held key's repeats do there what the key is held down for: move
// (the arrows, Page Up and Down, Home and End, Tab and Shift+Tab, with Ctrl
// too) or type (printable text, Backspace; Space and Delete in text that takes
// typing, Enter in text of several lines). Anywhere else a repeat would be the
// key pressed again: a button pressed, the focused one or a dialog's default,
// a row chosen, a message answered, a list confirmed, a command's shortcut.
// `focus` is the control with the keys, or the window when none has them.
bool RepeatsAt(const QKeyEvent& key, const QWidget* focus);

// A window that types every key it is given into a box of another window (the
// on-screen keyboard): there Space and Delete repeat as in the box itself.
void TypesTheKeys(QWidget* window);

// Shift, Ctrl, Alt and the like, and the locks: keys that do nothing pressed
// alone but change the keys pressed with them.
bool IsModifierKey(int key);

}  // namespace app
