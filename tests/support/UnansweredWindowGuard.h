#pragma once

#include "tests/support/EventWaits.h"

#include <QString>
#include <QTimer>
#include <chrono>

namespace testing_support {

// Lives while a person's click or key is handled. A button that opens a modal
// window (a message, a question) runs that window's loop inside the click;
// should nothing answer it, the click would never come back and the test would
// sit, with nothing said, until CTest stops it. Once the guard has passed, the
// test fails there, naming the input and the window waiting for an answer, and
// that window is closed, and any that comes after it, so that the loops, and
// the test, end.
class UnansweredWindowGuard {
public:
    explicit UnansweredWindowGuard(QString input, std::chrono::milliseconds guard = kHangGuard);

private:
    void lookForWaitingWindow();

    QString input_;
    std::chrono::milliseconds guard_;
    bool toldBusy_ = false;
    QTimer timer_;
};

}  // namespace testing_support
