/*
 * Adapts the windows' touch interface to free functions, holding no state of its own.
 */
#include "app/TouchPopups.h"

#include "widgets/OnScreenKeyboard.h"
#include "widgets/TouchPopups.h"

void TouchPopups::openKeyboard(QLineEdit* textEdit, bool autoCapitalize) {
    app::OpenOnScreenKeyboard(textEdit, autoCapitalize);
}

void TouchPopups::openDatePicker(QDateEdit* picker) { app::OpenDatePopup(picker); }
