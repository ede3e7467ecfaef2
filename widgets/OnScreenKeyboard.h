#pragma once

#include <functional>

class QLineEdit;
class QString;

namespace app {

struct AppContext;
class FormRegistry;

// The on-screen keyboard belongs to the touch input; the shared dialogs only
// ask for it. The touch input installs the routine that loads the keyboard,
// points it at a text box and shows it modally, with the run's context and the
// form registry that tell whether it may open; both must outlive the
// installation. With autoCapitalize the first letter, and each letter after a
// typed space, is a capital (name boxes).
using KeyboardOpener = std::function<void(QLineEdit* textEdit, bool autoCapitalize)>;
void setOnScreenKeyboard(const AppContext& context, const FormRegistry& forms, KeyboardOpener opener);
void removeOnScreenKeyboard();

// Opens the keyboard on the box when the pop-up keyboard is on for this run and
// the keyboard is not already open; returns when it has closed. Nothing opens
// while no routine is installed.
void OpenOnScreenKeyboard(QLineEdit* textEdit, bool autoCapitalize = false);

// Whether a touch pop-up (the keyboard, "frmKeyboard"; the up-down and date
// pop-ups) may open: the pop-up keyboard is on for this run and that pop-up is
// not loaded already.
bool TouchPopupMayOpen(const AppContext& context, const FormRegistry& forms, const QString& popupName);

}  // namespace app
