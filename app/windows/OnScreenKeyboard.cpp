/*
 * Hands a text field to the installed opener, unless bShowKeyboard is off or frmKeyboard is
 * already loaded.
 */
#include "app/windows/OnScreenKeyboard.h"

#include "app/core/AppContext.h"
#include "app/core/FormRegistry.h"

namespace app {

namespace {
KeyboardOpener& opener() {
    // Built on first use, so installing works even during static initialisation.
    static KeyboardOpener installed;
    return installed;
}
}  // namespace

void setOnScreenKeyboard(KeyboardOpener keyboard) { opener() = std::move(keyboard); }

void OpenOnScreenKeyboard(QLineEdit* textEdit) {
    if (!appContext().bShowKeyboard || forms().IsFormLoaded(QStringLiteral("frmKeyboard"))) return;
    // With no opener installed, the request is dropped silently.
    if (opener()) opener()(textEdit);
}

}  // namespace app
