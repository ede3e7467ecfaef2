#include "widgets/FocusKeeper.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace app {

void FocusKeeper::install(QWidget* panel) { new FocusKeeper(panel); }

FocusKeeper::FocusKeeper(QWidget* panel) : QObject(panel), panel_(panel) { qApp->installEventFilter(this); }

// The user moves the keys with the mouse, Tab and shortcuts, and the window
// that opens the panel hands them to it as the window's own. Other moves are
// the program's or the window system's (a window shown, a window's first
// control when it comes back), and a control taken out of use may hand the keys
// on as a Tab would: while the panel, or the control that had them, is out of
// use such a move is not the user's.
void FocusKeeper::focusIn(QWidget* w, Qt::FocusReason reason) {
    if (w->window() != panel_->window() || !panel_->isEnabled()) return;
    const bool handedOn = keys_ && keys_ != w && !keys_->isEnabled();
    switch (reason) {
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        keys_ = w;
        break;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
        if (!handedOn) keys_ = w;
        break;
    case Qt::ActiveWindowFocusReason:
        if (w == panel_) keys_ = w;
        break;
    default:
        break;
    }
}

bool FocusKeeper::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn && watched->isWidgetType())
        focusIn(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(e)->reason());
    else if (e->type() == QEvent::EnabledChange && (watched == panel_ || watched == keys_))
        giveKeysBack();
    return false;
}

void FocusKeeper::giveKeysBack() {
    if (!keys_ || !panel_->isEnabled() || !panel_->isVisible()) return;
    if (keys_ != panel_ && !panel_->isAncestorOf(keys_)) return;  // the user put them elsewhere
    QWidget* focus = panel_->window()->focusWidget();
    QWidget* to = keys_->isEnabled() && keys_->isVisible() ? keys_.data() : panel_;
    if (focus == to) return;
    to->setFocus(Qt::OtherFocusReason);
}

}  // namespace app
