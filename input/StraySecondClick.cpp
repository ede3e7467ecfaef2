#include "input/StraySecondClick.h"

#include "input/ActiveWindow.h"
#include "widgets/TopLevelWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace app {

namespace {

// The control a press at that point of the screen reaches in a top-level
// widget: the deepest child there, as the toolkit hands presses on.
QWidget* controlIn(QWidget& top, QPoint global) {
    QWidget* child = top.childAt(top.mapFromGlobal(global));
    return child ? child : &top;
}

// The control a press the window system gave that window reaches; an open
// pop-up takes every press.
QWidget* controlAt(const QWindow& window, QPoint global) {
    if (QWidget* popup = QApplication::activePopupWidget()) return controlIn(*popup, global);
    QWidget* top = TopLevelWidgetOf(window);
    return top ? controlIn(*top, global) : nullptr;
}

// Whether the control is still what a press at that point reaches in the
// window `other` lies in: nothing opened over it, nothing took it away.
bool standsAt(const QWidget* control, QPoint global, const QWidget& other) {
    return control && control->isVisible() && control->window() == other.window() &&
           controlIn(*control->window(), global) == control;
}

}  // namespace

StraySecondClick::StraySecondClick(QObject* owner) : ApplicationFilter(owner) { WindowSystemInput::addStep(*this); }

StraySecondClick::~StraySecondClick() { WindowSystemInput::removeStep(*this); }

bool StraySecondClick::take(WindowSystemEvent& e) {
    if (e.kind() != WindowSystemEvent::Kind::Mouse) return false;
    // An open pop-up takes every press, also on a window behind a box.
    if (e.pointerType() == QEvent::MouseButtonPress && !QApplication::activePopupWidget() &&
        ActiveWindow::boxInFrontOf(e.window()))
        lastPress_ = Press{nullptr, e.globalPosition().toPoint(), false};
    return false;
}

bool StraySecondClick::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    // Each press comes first to the window-system window, before any control
    // is chosen for it.
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
         type != QEvent::MouseButtonRelease) ||
        !watched->isWindowType())
        return false;
    const auto& mouse = *static_cast<const QMouseEvent*>(e);
    if (type == QEvent::MouseButtonPress) return pressed(*static_cast<QWindow*>(watched), mouse);
    if (dropping_ == Qt::NoButton || mouse.button() != dropping_) return false;
    if (type == QEvent::MouseButtonRelease) dropping_ = Qt::NoButton;
    return true;
}

bool StraySecondClick::pressed(QWindow& window, const QMouseEvent& press) {
    dropping_ = Qt::NoButton;
    const QPoint global = press.globalPosition().toPoint();
    QWidget* control = controlAt(window, global);
    if (strays(press, control)) {
        dropping_ = press.button();
        return true;
    }
    lastPress_ = Press{control, global};
    return false;
}

bool StraySecondClick::strays(const QMouseEvent& press, const QWidget* control) const {
    // The toolkit marks a press it pairs with the one before into a double
    // click before handing it on. Its own mark, not a measure taken here: it
    // weighs every move of the pointer since the press before, also the moves
    // over a window a dialog blocks, which it hands to no one.
    if (!press.flags().testFlag(Qt::MouseEventCreatedDoubleClick)) return false;
    if (!lastPress_ || !lastPress_->reachedAControl || !control || control == lastPress_->control) return false;
    return !standsAt(lastPress_->control, lastPress_->global, *control);
}

}  // namespace app
