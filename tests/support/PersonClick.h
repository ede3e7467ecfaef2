#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

class QTabBar;
class QWidget;

namespace testing_support {

// Why a person could not press the control at `at` (a point of the control):
// it is not shown, lies partly outside its window, is covered at that point,
// or its window is blocked by another modal window. Empty when it can be pressed.
QString outOfReach(const QWidget* control, QPoint at);
QString outOfReach(const QWidget* control);  // at its centre

// Presses the control with the mouse as a person would: a click at its centre
// (or at `at`, a point of the control) on the widget shown there, which is the
// control or one of its children. A control out of reach is not pressed; the
// test fails with the control's name and the reason. True when it was pressed:
// what a test does after a press depends on it, so a test ends at a refused
// one (ASSERT_TRUE) rather than go on to read what the press did not bring.
[[nodiscard]] bool clickAsPerson(QWidget* control, Qt::MouseButton button = Qt::LeftButton,
                                 Qt::KeyboardModifiers modifiers = {});
[[nodiscard]] bool clickAsPerson(QWidget* control, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                                 Qt::KeyboardModifiers modifiers = {});

// Presses the tab of that index with the mouse, at the middle of the tab.
[[nodiscard]] bool clickTab(QTabBar* tabs, int index);

}  // namespace testing_support
