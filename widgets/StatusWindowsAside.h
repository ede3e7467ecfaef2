#pragma once

#include <QList>
#include <QPointer>

class QWidget;

namespace app {

// The floating status message and the busy window stand above every window,
// so a box that waits for the person's answer would open behind them, its
// buttons covered. While one lives they step aside: hidden from then on, and
// back on the screen once it goes, each that is still loaded (the answer may
// have had it unloaded).
class StatusWindowsAside {
public:
    StatusWindowsAside();
    ~StatusWindowsAside();
    StatusWindowsAside(const StatusWindowsAside&) = delete;
    StatusWindowsAside& operator=(const StatusWindowsAside&) = delete;

private:
    QList<QPointer<QWidget>> hidden_;
};

}  // namespace app
