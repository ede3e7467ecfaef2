#pragma once

#include "widgets/ApplicationFilter.h"

#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

class QKeyEvent;
class QWindow;

namespace app {

// A key held down acts once, wherever its repeats go: in the window where it
// was pressed and in any window that opens or comes forward while it is held
// (a message its press brought up, the list a toolbar button opened). Its
// repeats never press a button, focused or default, choose a row, answer a
// message or confirm a list; they still move and type where a held key is
// meant to (RepeatsAt): a held arrow walks a list, a held letter types.
//
// The window system sends each repeat as a release and a press with one time
// stamp, and the toolkit marks the two as a repeat only when it sees the
// press already waiting as it handles the release, and only for the window
// that had the release, which it does not always. So a press with the time
// stamp of the release of that key just before it is a repeat too. A repeat
// where the key is not meant to repeat is dropped as it reaches the
// window-system window, shortcut and all, so that no window sees it; one
// meant to repeat goes on, marked. A Space let go on a button waits a moment
// for such a press, which makes it no release (the button's click); whatever
// the person does next, a key or the pointer, comes after that click. Keys the
// program sends itself come from no key of the keyboard and pass as they are.
//
// Installed after the program's other key rules, it sees each key before them.
class HeldKeyRepeats : public ApplicationFilter<HeldKeyRepeats> {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend ApplicationFilter<HeldKeyRepeats>;
    explicit HeldKeyRepeats(QObject* owner);

    bool pressed(QWindow& window, QKeyEvent& key);
    bool released(QWindow& window, const QKeyEvent& key);
    bool foundRepeat(const QKeyEvent& press) const;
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
