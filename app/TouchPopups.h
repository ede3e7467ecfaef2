#pragma once

#include "widgets/TouchInput.h"

// The touch pop-ups as the main window hands them to the windows: the on-screen
// keyboard through the keyboard routine the touch input installs. The date
// pop-up opens nothing until the touch input provides it.
class TouchPopups : public widgets::TouchInput {
public:
    void openKeyboard(QLineEdit* textEdit, bool autoCapitalize) override;
    void openDatePicker(QDateEdit* picker) override;
};
