/*
 * Fills the pop-up hooks with lambdas that build a window on demand, register it, tie it to the
 * calling control and run it. Each pop-up lives on the lambda's stack, so it is gone when the hook
 * returns. The lambdas hold the context and registry by reference: both must outlive the hooks, or
 * RemoveTouchPopups must run first.
 */
#include "app/TouchInput.h"

#include "charting/windows/UpDownControl.h"
#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "touchui/windows/frmDTPicker.h"
#include "touchui/windows/frmKeyboard.h"
#include "touchui/windows/frmUpDown.h"
#include "widgets/BoxAnswers.h"
#include "widgets/DateField.h"
#include "widgets/OnScreenKeyboard.h"
#include "widgets/TouchPopups.h"

#include <QLineEdit>

namespace app {

void InstallTouchPopups(AppContext& context, FormRegistry& forms) {
    // OpenOnScreenKeyboard asks the context and the registry before it calls this.
    setOnScreenKeyboard(context, forms, [&forms](QLineEdit* box, bool autoCapitalize) {
        if (!box) return;
        touchui::frmKeyboard keyboard(box->window());
        forms.add(&keyboard);
        if (autoCapitalize) keyboard.setAutoCapitalize(true);
        keyboard.setTextEdit(box);
        app::RunToAnswer(keyboard);
    });
    setUpDownPopup([&context, &forms](QWidget* control) {
        // The cast gives null for a null control as well as for another kind of widget; both open
        // nothing.
        auto* spin = qobject_cast<charting::UpDownControl*>(control);
        if (!spin || !TouchPopupMayOpen(context, forms, QStringLiteral("frmUpDown"))) return;
        touchui::frmUpDown popup(control->window());
        // Registered before it runs, so that a second request meanwhile finds it already open.
        forms.add(&popup);
        popup.setUpDownControl(spin);
        app::RunToAnswer(popup);
    });
    setDatePopup([&context, &forms](DateField* field) {
        if (!field || !TouchPopupMayOpen(context, forms, QStringLiteral("frmDTPicker"))) return;
        touchui::frmDTPicker popup(context, forms, field->window());
        forms.add(&popup);
        popup.setDTPickerControl(field);
        app::RunToAnswer(popup);
    });
}

void RemoveTouchPopups() {
    removeOnScreenKeyboard();
    setUpDownPopup(nullptr);
    setDatePopup(nullptr);
}

}  // namespace app
