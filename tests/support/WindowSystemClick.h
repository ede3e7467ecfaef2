#pragma once

class QWidget;

namespace testing_support {

// Clicks the middle of the control as the window system hands on a person's
// click: the press and the release go to the control's window-system window,
// behind whatever waits there, and reach the control only through it, as the
// keys of KeyboardKeys do. (Qt's test clicks go to the control at once.) True
// once both have run; the test fails when the control is not shown.
bool clickThroughTheWindowSystem(QWidget* control);

}  // namespace testing_support
