#pragma once

#include "tests/support/ChildProcess.h"

#include <QPoint>

#include <chrono>

namespace testing_support {

// A mouse of the test's own, which the window system reads as it reads a
// person's mouse. QTest's clicks reach a window at once, whatever it is
// doing; a click sent here waits in the window system's queue, as a
// person's does, until the program next runs its events. So a test can
// click while a window is busy and see whether the window takes the click
// there or once it has finished.
//
// The window system reads it in a new start of the test program:
// RerunWithQueuedPointer runs the current test again so, and there
// (IsTestRerun()) the test makes a QueuedPointer and clicks with it.
class QueuedPointer {
public:
    QueuedPointer();  // in the new start; fails the test when it cannot be had
    ~QueuedPointer();  // leaves the pipe open until the new start ends
    QueuedPointer(const QueuedPointer&) = delete;
    QueuedPointer& operator=(const QueuedPointer&) = delete;

    bool ready() const { return pipe_ >= 0; }
    // Moves to that point of the screen and presses and releases the left
    // button there; the window system takes it at the next run of events.
    void click(QPoint global);

private:
    int pipe_ = -1;
};

// Runs the current test again, handed `handedOver`, in a new start of the
// test program whose window system reads a QueuedPointer. Its events run in
// Qt's own loop, where one run of events takes what the devices have sent
// and then the window system's queue, so that a click sent before a run
// reaches that run's queue.
RerunResult RerunWithQueuedPointer(const QString& handedOver, std::chrono::milliseconds limit = kChildLimit);

}  // namespace testing_support
