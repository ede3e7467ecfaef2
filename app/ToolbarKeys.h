#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QMainWindow;
class QToolBar;
class QToolButton;
class QWidget;

namespace app {

class KeysKeptWhileGreyed;

// The main window's toolbar worked with the keys, its menus staying hidden.
// F10, or Alt pressed and let go with nothing else between, moves the keys to
// the toolbar's first button that can be pressed; Left and Right (Shift+Tab
// and Tab too) go along it past the greyed buttons, round at the ends, Home
// and End to the first and the last; Enter or Space presses the button as a
// click does. Esc, F10 or Alt again gives the keys back where they were, and
// so does every press of a toolbar button. The buttons take no keys from a
// click or Tab: the pointer and the rest of the window work as before.
// The keys given to the toolbar are the person's choice: until they press
// one of those keys or click, nothing the program does (a panel back in use,
// a window shown, the window or the button taken out of use for a while)
// takes the keys from the toolbar, so no key meant for it lands elsewhere.
// F10 or Alt pressed while the window's controls are out of use for a moment
// takes the keys to the toolbar once they are back in use.
class ToolbarKeys : public QObject {
    Q_OBJECT
public:
    // Watches the toolbar's buttons as they are now and the keys of the
    // window; owned by the window.
    ToolbarKeys(QMainWindow& window, QToolBar& bar);

    // Whether a toolbar button has the keys.
    bool active() const { return current() != nullptr; }
    void enter();
    void leave();
    // The keys pressed while the window's controls are out of use.
    KeysKeptWhileGreyed& keptKeys() { return *greyedKeys_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QToolButton* current() const;
    QList<QToolButton*> pressable() const;
    void moveTo(QToolButton* button);
    void step(int direction);
    bool buttonKey(QToolButton* button, QEvent* e);
    void toggle();
    void giveKeysBackWhenInUse();
    void holdAgain();

    // That button when it can be pressed, else the next one along that can.
    QToolButton* nextPressable(QToolButton* from) const;

    QMainWindow& window_;
    QAction* f10_ = nullptr;
    KeysKeptWhileGreyed* greyedKeys_ = nullptr;  // keys pressed while the controls are out of use
    QList<QToolButton*> buttons_;
    QPointer<QWidget> before_;   // where the keys were before the toolbar took them
    QPointer<QWidget> waiting_;  // where they go back once it is in use again
    bool holding_ = false;        // the person gave the toolbar the keys and has not taken them back
    QPointer<QToolButton> held_;  // the button that had them last meanwhile
};

}  // namespace app
