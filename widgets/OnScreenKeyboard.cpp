/*
 * Keeps one installed keyboard routine, with the context and registry that decide whether it may
 * run, and calls it when a text box asks.
 */
#include "widgets/OnScreenKeyboard.h"

#include "core/AppContext.h"
#include "core/FormRegistry.h"

namespace app {

namespace {
struct InstalledKeyboard {
    const AppContext* context = nullptr;
    const FormRegistry* forms = nullptr;
    KeyboardOpener open;
};

InstalledKeyboard& installed() {
    static InstalledKeyboard keyboard;
    return keyboard;
}
}  // namespace

void setOnScreenKeyboard(const AppContext& context, const FormRegistry& forms, KeyboardOpener opener) {
    installed() = {&context, &forms, std::move(opener)};
}

// Leaves an empty opener and null pointers, so later requests open nothing.
void removeOnScreenKeyboard() { installed() = {}; }

void OpenOnScreenKeyboard(QLineEdit* textEdit, bool autoCapitalize) {
    const InstalledKeyboard& keyboard = installed();
    // The opener is tested first: until one is installed the two pointers are null and must not be
    // dereferenced.
    if (!keyboard.open || !TouchPopupMayOpen(*keyboard.context, *keyboard.forms, QStringLiteral("frmKeyboard")))
        return;
    keyboard.open(textEdit, autoCapitalize);
}

bool TouchPopupMayOpen(const AppContext& context, const FormRegistry& forms, const QString& popupName) {
    return context.bShowKeyboard && !forms.IsFormLoaded(popupName);
}

}  // namespace app
