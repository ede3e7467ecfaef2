#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QMainWindow;
class QToolBar;
class QToolButton;
class QWidget;

namespace app {

// The main window's toolbar worked with the keys, its menus staying hidden.
// F10, or Alt pressed and let go with nothing else between, moves the keys to
// the toolbar's first button that can be pressed; Left and Right (Shift+Tab
// and Tab too) go along it past the greyed buttons, round at the ends, Home
// and End to the first and the last; Enter or Space presses the button as a
// click does. Esc, F10 or Alt again gives the keys back where they were, and
// so does every press of a toolbar button. The buttons take no keys from a
// click or Tab: the pointer and the rest of the window work as before.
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

    QMainWindow& window_;
    QList<QToolButton*> buttons_;
    QPointer<QWidget> before_;   // where the keys were before the toolbar took them
    QPointer<QWidget> waiting_;  // where they go back once it is in use again
};

}  // namespace app
