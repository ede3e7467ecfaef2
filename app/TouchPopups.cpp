#include "app/TouchPopups.h"

#include "widgets/OnScreenKeyboard.h"

void TouchPopups::openKeyboard(QLineEdit* textEdit, bool) { app::OpenOnScreenKeyboard(textEdit); }

void TouchPopups::openDatePicker(QDateEdit*) {}
