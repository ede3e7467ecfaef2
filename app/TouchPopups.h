#pragma once

#include "widgets/TouchInput.h"

// The touch pop-ups as the main window hands them to the windows: the on-screen
// keyboard and the date pop-up through the routines the touch input installs
// (app/TouchInput.cpp).
class TouchPopups : public widgets::TouchInput {
public:
    void openKeyboard(QLineEdit* textEdit, bool autoCapitalize) override;
    void openDatePicker(QDateEdit* picker) override;
};
