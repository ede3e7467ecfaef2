#pragma once

#include <QObject>

namespace app {

// A window offers a minimise button or it does not, and while a modal dialog
// is open nothing behind it may go: a window manager that minimises such a
// window all the same (one that draws a minimise button on every frame, and
// minimises a dialog's owner with it) sees it come back at once, the modal
// dialog in front with the keys. Without a taskbar nothing else would bring
// it back, and the windows left behind would refuse every click. A window
// with a minimise button of its own, with no modal dialog open, still goes.
class MinimiseRefusal : public QObject {
    Q_OBJECT
public:
    // Starts watching the application's windows for as long as `owner` lives;
    // once only while an earlier owner lives.
    static void install(QObject* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    using QObject::QObject;
};

}  // namespace app
