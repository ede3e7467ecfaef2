#pragma once

#include "widgets/ApplicationFilter.h"

#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

class QKeyEvent;
class QWindow;

namespace app {

// A key held down presses once, however the window system delivers its
// repeats. It sends each repeat as a release and a press with one time stamp,
// and the toolkit marks the two as repeats only when it sees the press
// already waiting as it handles the release, which it does not always. A
// repeat that slips through is a fresh press (Enter pressing the focused
// button again, an air puff from the measuring panel's 1X) or a release
// (Space clicking the button it holds down). So a press with the time stamp of
// the release of that key just before it is marked a repeat here, and a Space
// let go on a button waits a moment for such a press, which makes it no
// release. A held arrow still walks a list and a held letter still types:
// those take a repeat as a key. Keys the program sends itself come from no key
// of the keyboard and pass as they are.
//
// Installed after the program's other key rules, it sees each key before them.
class HeldKeyRepeats : public ApplicationFilter<HeldKeyRepeats> {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend ApplicationFilter<HeldKeyRepeats>;
    explicit HeldKeyRepeats(QObject* owner);

    bool pressed(QWindow& window, const QKeyEvent& key);
    bool released(QWindow& window, const QKeyEvent& key);
    void releaseHeldKey();
    void send(QWindow& window, QKeyEvent& key);

    struct Release {
        quint32 scanCode;
        quint64 time;
    };
    std::optional<Release> lastRelease_;
    // A button's Space release waiting to see whether it was a repeat's.
    QPointer<QWindow> heldFor_;
    std::unique_ptr<QKeyEvent> held_;
    QTimer heldWait_;
    const QKeyEvent* sending_ = nullptr;  // a key this filter hands on itself
};

}  // namespace app
