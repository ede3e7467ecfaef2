#pragma once

#include <functional>

class QLineEdit;

namespace app {

// The on-screen keyboard belongs to the touch input; the shared dialogs only
// ask for it. The touch input installs the routine that loads the keyboard,
// points it at a text box and shows it modally. With autoCapitalize the first
// letter, and each letter after a typed space, is a capital (name boxes).
using KeyboardOpener = std::function<void(QLineEdit* textEdit, bool autoCapitalize)>;
void setOnScreenKeyboard(KeyboardOpener opener);

// Opens the keyboard on the box when the pop-up keyboard is on for this run and
// the keyboard is not already open; returns when it has closed.
void OpenOnScreenKeyboard(QLineEdit* textEdit, bool autoCapitalize = false);

}  // namespace app
