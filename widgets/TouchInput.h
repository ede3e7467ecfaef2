#pragma once

class QDateEdit;
class QLineEdit;

namespace widgets {

// The touch pop-ups that text boxes and date fields open while the pop-up
// keyboard is on for the run. The main window hands an implementation to the
// windows that use them; each call opens the pop-up modally (when it is not
// open already) and returns when it has closed.
class TouchInput {
public:
    virtual ~TouchInput() = default;
    // The on-screen keyboard typing into the box; with autoCapitalize the next
    // letter typed is a capital.
    virtual void openKeyboard(QLineEdit* textEdit, bool autoCapitalize) = 0;
    // The date pop-up editing the field's date.
    virtual void openDatePicker(QDateEdit* picker) = 0;
};

}  // namespace widgets
