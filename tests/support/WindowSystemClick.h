#pragma once

#include <QEvent>
#include <QPoint>

class QWidget;

namespace testing_support {

// A person's mouse as the window system hands its clicks on: each press and
// release goes to the top-level window under the pointer at that moment, and
// reaches a control only through it (Qt's test clicks go to the control at
// once), with the time of the mouse's own clock, so that the toolkit pairs
// two clicks into a double click as it pairs a person's.
class WindowSystemMouse {
public:
    void click(QPoint global);
    // A click `apartMs` after the one before.
    void clickAfter(int apartMs, QPoint global);
    void doubleClick(QPoint global, int apartMs);
    // The pointer moved there, no button down, `afterMs` after what came before.
    void moveAfter(int afterMs, QPoint global);
    // Long enough for the next click to start anew.
    void pause() { time_ += 10000; }

private:
    void send(QPoint global, Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type);
    int time_ = 100000;
};

// Clicks the middle of the control once, as the window system hands on a
// person's click, behind whatever waits there, as the keys of KeyboardKeys
// go. True once both have run; the test fails when the control is not shown.
bool clickThroughTheWindowSystem(QWidget* control);

}  // namespace testing_support
