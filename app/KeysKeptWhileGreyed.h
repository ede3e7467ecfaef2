#pragma once

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <optional>

class QKeyEvent;
class QWidget;

namespace app {

// For a while the program takes its window's controls out of use: the whole
// window greyed while the instrument returns home after a run, or the
// measuring panel's controls while it takes a reading or reads the head
// rest. To the person it is one greyed spell, and the keys pressed then
// would be dropped or land where the keys no longer are: a Tab lost leaves
// the keys on 1X, and the Space pressed next is an air puff. The keys that
// only move the keys (Tab and Shift+Tab, F10 or a lone Alt, and Esc, Left,
// Right, Home and End on the toolbar or after a kept F10 or Alt) are kept and
// done in the order pressed as soon as the controls are back in use and the
// window has the keys, before any key pressed after them, which then goes its
// way at once; they end where the same keys would end then. Any other key
// pressed while the kept keys wait does nothing; a click that puts the keys
// somewhere drops what was kept.
class KeysKeptWhileGreyed : public QObject {
    Q_OBJECT
public:
    // Watches the window's keys for as long as it lives; toolbarKey is what
    // F10 or a lone Alt does in the window in use, toolbarHolds whether a
    // toolbar button has the keys.
    KeysKeptWhileGreyed(QWidget& window, std::function<void()> toolbarKey, std::function<bool()> toolbarHolds);

    // Besides the window greyed, the controls are out of use while this holds.
    void holdWhile(std::function<bool()> controlsOutOfUse) { controlsOutOfUse_ = std::move(controlsOutOfUse); }
    // The controls are back in use: what was kept is done now.
    void backInUse() { doWhatWasKept(); }

    // Whether a key that moves the keys is kept now rather than done.
    bool keysWait() const;
    // F10 or a lone Alt came while the keys wait.
    void keepToolbarKey();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Kept {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool toolbarOnly;  // a key of the toolbar's, dropped when the toolbar has not the keys then
    };
    bool hasTheKeys() const;
    bool outOfUse() const;
    std::optional<Kept> keptFor(const QKeyEvent& key) const;
    bool keyPressed(const QKeyEvent& key);
    bool keptKeysDueFirst();
    void keep(Kept key);
    struct KeysAt {
        QPointer<QWidget> control, window;
    };
    void clickLetGo(KeysAt from);
    void doWhatWasKept();
    void doOne(const Kept& key);

    QWidget& window_;
    std::function<void()> toolbarKey_;
    std::function<bool()> toolbarHolds_;
    std::function<bool()> controlsOutOfUse_;
    std::deque<Kept> kept_;
    bool toolbarWillHold_ = false;  // where the keys kept so far leave the toolbar
    bool doing_ = false;
    bool due_ = false;       // a look at the kept keys is queued
    std::optional<KeysAt> clickFrom_;  // where the keys were as the click now down came
};

}  // namespace app
