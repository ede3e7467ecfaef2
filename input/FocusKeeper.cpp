#include "input/FocusKeeper.h"

#include "widgets/TabRing.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

#include <QList>

#include <utility>

namespace app {

namespace {

QList<FocusKeeper*>& keepers() {
    static QList<FocusKeeper*> all;
    return all;
}

}  // namespace

void FocusKeeper::install(QWidget* panel) { new FocusKeeper(panel); }

FocusKeeper::FocusKeeper(QWidget* panel) : QObject(panel), panel_(panel) {
    qApp->installEventFilter(this);
    keepers().append(this);
}

FocusKeeper::~FocusKeeper() { keepers().removeAll(this); }

QWidget* FocusKeeper::keysOfAPanelIn(const QWidget* window) {
    for (const FocusKeeper* keeper : keepers())
        if (keeper->panel_->window() == window && keeper->inPanel(keeper->keys_)) return keeper->keys_;
    return nullptr;
}

bool FocusKeeper::giveKeysBackTo(QWidget* control) {
    for (FocusKeeper* keeper : keepers()) {
        if (!keeper->inPanel(control)) continue;
        keeper->remember(control);
        keeper->giveKeysBack();
        return true;
    }
    return false;
}

void FocusKeeper::outOfUseForAWhile(std::initializer_list<QWidget*> controls) {
    if (controls.size() == 0) return;
    giveKeysBackTo((*controls.begin())->window()->focusWidget());
    for (QWidget* control : controls) control->setEnabled(false);
}

QWidget* FocusKeeper::lastChosenIn(const QWidget* panel) {
    for (const FocusKeeper* keeper : keepers())
        if (keeper->panel_ == panel) return keeper->panelKeys_;
    return nullptr;
}

void FocusKeeper::outOfUseForGood(QWidget* control) {
    for (FocusKeeper* keeper : keepers())
        if (keeper->inPanel(control) && !keeper->forGood_.contains(control)) keeper->forGood_.append(control);
}

bool FocusKeeper::inPanel(const QWidget* w) const { return w && (w == panel_ || panel_->isAncestorOf(w)); }

// The user moves the keys with the mouse, Tab and shortcuts, and the window
// that opens the panel hands them to it as the window's own. Other moves are
// the program's or the window system's (a window shown, a window's first
// control when it comes back), and a control taken out of use or hidden
// hands the keys on as a Tab would: such a move is not the user's. A Tab
// is, even while the control the user chose last is out of use. A click or
// a shortcut (F10 to the toolbar) is the user's while the panel is out of
// use too: the keys stay there when it is in use again.
void FocusKeeper::focusIn(QWidget* w, Qt::FocusReason reason) {
    const QPointer<QWidget> from = std::exchange(leaving_, nullptr);
    if (w->window() != panel_->window()) return;
    switch (reason) {
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        remember(w);
        break;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
        if (panel_->isEnabled() && !KeysHandedOn(from)) remember(w);
        break;
    case Qt::ActiveWindowFocusReason:
        // The panel holds them for its control out of use: that stays the choice.
        if (w == panel_ && panel_->isEnabled() && !inPanel(keys_)) remember(w);
        break;
    default:
        break;
    }
}

void FocusKeeper::remember(QWidget* w) {
    keys_ = w;
    if (inPanel(w)) panelKeys_ = w;
}

bool FocusKeeper::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::FocusOut:
        if (watched->isWidgetType()) leaving_ = static_cast<QWidget*>(watched);
        break;
    case QEvent::FocusIn:
        if (watched->isWidgetType()) focusIn(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(e)->reason());
        break;
    case QEvent::EnabledChange:
        if (watched == panel_ || watched == keys_) giveKeysBack();
        break;
    case QEvent::KeyPress:
        return tabForThePanel(watched, static_cast<QKeyEvent*>(e));
    case QEvent::MouseButtonPress:
        clickOnThePanel(watched);
        break;
    default:
        break;
    }
    return false;
}

void FocusKeeper::giveKeysBack() {
    if (!keys_ || !panel_->isEnabled() || !panel_->isVisible()) return;
    if (!inPanel(keys_)) return;  // the user put them elsewhere
    if (forGood_.contains(keys_))
        if (QWidget* next = NextInTabRing(panel_, keys_, true)) remember(next);
    QWidget* focus = panel_->window()->focusWidget();
    QWidget* to = keys_->isEnabled() && keys_->isVisible() ? keys_.data() : panel_;
    if (focus == to) return;
    to->setFocus(Qt::OtherFocusReason);
}

// A panel out of use holds the keys where nothing takes them (itself, or no
// control at all), so a Tab goes on to its window, which would hand the keys
// on to its next window (the first signal window beside the panel, say).
// While the user's keys are in the panel the Tab is the panel's: it goes round
// the panel, or does nothing while the panel is out of use. A Tab already at
// the panel (a dialog that is its own panel) is left to it, which does just
// that: sent to the panel again, it would come back here without end.
bool FocusKeeper::tabForThePanel(QObject* watched, QKeyEvent* e) {
    const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
    if (!tab || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    QWidget* window = panel_->window();
    const QWidget* holder = window->focusWidget();
    if (watched != window || watched == panel_ || (holder && holder->isEnabled())) return false;
    if (!panel_->isVisible() || !inPanel(keys_)) return false;
    if (panel_->isEnabled()) QCoreApplication::sendEvent(panel_, e);
    return true;
}

// A click on the panel where no control takes the keys, after the user put
// them elsewhere, is a click on a window of its own: they come back to the
// control of the panel that last had them.
void FocusKeeper::clickOnThePanel(QObject* watched) {
    if (!watched->isWidgetType() || !inPanel(static_cast<QWidget*>(watched))) return;
    if (!panel_->isEnabled() || inPanel(panel_->window()->focusWidget())) return;
    remember(panelKeys_ ? panelKeys_.data() : panel_);
    giveKeysBack();
}

}  // namespace app
