#pragma once

#include <functional>

class QLineEdit;

namespace app {

// The on-screen keyboard belongs to the touch input; the shared dialogs only
// ask for it. The touch input installs the routine that loads the keyboard,
// points it at a text box and shows it modally.
using KeyboardOpener = std::function<void(QLineEdit* textEdit)>;
void setOnScreenKeyboard(KeyboardOpener opener);

// Opens the keyboard on the box when the pop-up keyboard is on for this run and
// the keyboard is not already open; returns when it has closed.
void OpenOnScreenKeyboard(QLineEdit* textEdit);

}  // namespace app
