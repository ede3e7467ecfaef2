#include "app/TouchInput.h"

#include "charting/windows/UpDownControl.h"
#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "touchui/windows/frmDTPicker.h"
#include "touchui/windows/frmKeyboard.h"
#include "touchui/windows/frmUpDown.h"
#include "widgets/OnScreenKeyboard.h"
#include "widgets/TouchPopups.h"

#include <QDateEdit>
#include <QLineEdit>

namespace app {

namespace {
bool mayOpen(const AppContext& context, const FormRegistry& forms, const char* name) {
    return context.bShowKeyboard && !forms.IsFormLoaded(QString::fromLatin1(name));
}
}  // namespace

void InstallTouchPopups(AppContext& context, FormRegistry& forms) {
    setOnScreenKeyboard([&context, &forms](QLineEdit* box, bool autoCapitalize) {
        if (!box || !mayOpen(context, forms, "frmKeyboard")) return;
        touchui::frmKeyboard keyboard(box->window());
        forms.add(&keyboard);
        if (autoCapitalize) keyboard.setAutoCapitalize(true);
        keyboard.setTextEdit(box);
        keyboard.exec();
    });
    setUpDownPopup([&context, &forms](QWidget* control) {
        auto* spin = qobject_cast<charting::UpDownControl*>(control);
        if (!spin || !mayOpen(context, forms, "frmUpDown")) return;
        touchui::frmUpDown popup(control->window());
        forms.add(&popup);
        popup.setUpDownControl(spin);
        popup.exec();
    });
    setDatePopup([&context, &forms](QDateEdit* field) {
        if (!field || !mayOpen(context, forms, "frmDTPicker")) return;
        touchui::frmDTPicker popup(context, forms, field->window());
        forms.add(&popup);
        popup.setDTPickerControl(field);
        popup.exec();
    });
}

void RemoveTouchPopups() {
    setOnScreenKeyboard(nullptr);
    setUpDownPopup(nullptr);
    setDatePopup(nullptr);
}

}  // namespace app
