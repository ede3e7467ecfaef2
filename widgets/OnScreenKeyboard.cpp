#include "widgets/OnScreenKeyboard.h"

#include "core/AppContext.h"
#include "core/FormRegistry.h"

namespace app {

namespace {
KeyboardOpener& opener() {
    static KeyboardOpener installed;
    return installed;
}
}  // namespace

void setOnScreenKeyboard(KeyboardOpener keyboard) { opener() = std::move(keyboard); }

void OpenOnScreenKeyboard(QLineEdit* textEdit, bool autoCapitalize) {
    if (!appContext().bShowKeyboard || forms().IsFormLoaded(QStringLiteral("frmKeyboard"))) return;
    if (opener()) opener()(textEdit, autoCapitalize);
}

}  // namespace app
