#pragma once

#include <functional>

class QWidget;

namespace app {

class DateField;

// The up-down and date pop-ups belong to the touch input; the windows whose
// spin controls and date fields open them only ask. The main program installs
// the routines, which open the pop-up modally beside the control when the
// pop-up keyboard is on for this run and that pop-up is not open already.
// Without an installed routine nothing opens.
using UpDownOpener = std::function<void(QWidget* spinControl)>;
using DateOpener = std::function<void(DateField* field)>;
void setUpDownPopup(UpDownOpener opener);
void setDatePopup(DateOpener opener);

// `spinControl` is a charting::UpDownControl; returns when the pop-up has closed.
void OpenUpDownPopup(QWidget* spinControl);
void OpenDatePopup(DateField* field);

}  // namespace app
