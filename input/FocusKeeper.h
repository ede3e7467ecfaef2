#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <initializer_list>

class QKeyEvent;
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
// To the user the panel is a window of its own: a click on it where no control
// takes the keys brings them back from elsewhere to the control of the panel
// that last had them, and a Tab pressed while it is out of use stays in it.
class FocusKeeper : public QObject {
    Q_OBJECT
public:
    // Watches the panel for as long as it lives.
    static void install(QWidget* panel);
    ~FocusKeeper() override;

    // The control of a panel in that window where the user last put the keys,
    // when their last choice there was in a panel; nothing otherwise. Keys
    // lent elsewhere for a moment (to the toolbar) come back there.
    static QWidget* keysOfAPanelIn(const QWidget* window);
    // The keys go back to a panel's control, now or once it is in use again
    // (the panel itself has them while only it is in use); false when no
    // panel holds the control.
    static bool giveKeysBackTo(QWidget* control);
    // Takes the controls of a panel out of use for a while (the instrument
    // answering): taking the control with the keys out of use gives them to
    // nothing, so they go back where they are once it is in use again.
    static void outOfUseForAWhile(std::initializer_list<QWidget*> controls);
    // The control of the panel where the user last put the keys, or the
    // panel itself: while the panel holds them for that control out of use,
    // a Tab goes on from there.
    static QWidget* lastChosenIn(const QWidget* panel);
    // The panel's control stays out of use for the rest of the panel's life
    // (measuring, once the instrument is lost): keys given back to it go on
    // to the next control in use, as a Tab from it would, for nothing would
    // ever show them on the panel.
    static void outOfUseForGood(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit FocusKeeper(QWidget* panel);
    void focusIn(QWidget* w, Qt::FocusReason reason);
    void remember(QWidget* w);
    void giveKeysBack();
    bool inPanel(const QWidget* w) const;
    bool tabForThePanel(QObject* watched, QKeyEvent* e);
    void clickOnThePanel(QObject* watched);

    QWidget* panel_;
    QPointer<QWidget> keys_;       // where the user last put the keys in the panel's window
    QPointer<QWidget> panelKeys_;  // the last of those places in the panel
    QPointer<QWidget> leaving_;    // the control the keys are leaving, while they move
    QList<QPointer<QWidget>> forGood_;  // controls out of use for good
};

}  // namespace app
