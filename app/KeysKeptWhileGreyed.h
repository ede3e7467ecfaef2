#pragma once

#include <QObject>

#include <deque>
#include <functional>

class QWidget;

namespace app {

// For a moment the program takes its whole window out of use (greyed while
// the instrument returns home after a run), and the toolkit drops every key
// pressed meanwhile. A person who pressed F10, a lone Alt, Tab or Shift+Tab
// then believes the keys moved, and the next key (Space) would land where
// they moved them from: on 1X, for an air puff. Those keys only move the
// keys, so they are kept and done in order as soon as the window is back in
// use; a Tab waits until what has the keys is in use too. A key that would
// start something (Space, Enter, Esc, Delete, a shortcut) still does nothing,
// and a click puts the keys where the person clicked, in place of what was kept.
class KeysKeptWhileGreyed : public QObject {
    Q_OBJECT
public:
    // Watches the window's keys for as long as it lives; toolbarKey is what
    // F10 or a lone Alt does in the window in use.
    KeysKeptWhileGreyed(QWidget& window, std::function<void()> toolbarKey);

    // Whether the window with the keys is out of use: a key pressed now would be dropped.
    bool greyed() const;
    // F10 or a lone Alt came while the window was greyed.
    void keepToolbarKey() { keep(Kept::Toolbar); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum class Kept { Toolbar, Next, Previous };
    bool hasTheKeys() const;
    void keep(Kept key);
    void doWhatWasKept();
    bool doOne(Kept key);

    QWidget& window_;
    std::function<void()> toolbarKey_;
    std::deque<Kept> kept_;
    bool doing_ = false;
    bool due_ = false;  // a look at the kept keys is queued
};

}  // namespace app
