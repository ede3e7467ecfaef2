#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace app {

// Gives a panel its keys back once it is in use again. Taking a panel, or the
// control that has the keys, out of use (while it waits for the instrument, say)
// takes the focus away, and enabling it again gives the focus to nothing; the
// program may meanwhile have put it on a window it showed. The panel's keys (Esc
// for its Cancel) would then reach no one for the rest of its life. The keeper
// remembers where the user last put the keys (a click, Tab, a shortcut) or the
// program gave them to the panel and, when that is in the panel and the panel
// or that control is enabled again, gives them back there, or to the panel itself
// while that control stays out of use. Keys the user put elsewhere stay there.
class FocusKeeper : public QObject {
    Q_OBJECT
public:
    // Watches the panel for as long as it lives.
    static void install(QWidget* panel);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit FocusKeeper(QWidget* panel);
    void focusIn(QWidget* w, Qt::FocusReason reason);
    void giveKeysBack();

    QWidget* panel_;
    QPointer<QWidget> keys_;  // where the user last put the keys in the panel's window
};

}  // namespace app
