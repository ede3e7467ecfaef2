#include "app/ToolbarKeys.h"

#include "app/AltTap.h"
#include "app/KeysKeptWhileGreyed.h"
#include "input/FocusKeeper.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace app {

namespace {

enum class Move { Previous, Next, First, Last, Stay, Press, Leave, None };

// What a key does on a toolbar button that has the keys.
Move moveFor(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_Backtab || (key.key() == Qt::Key_Tab && mods == Qt::ShiftModifier))
        return Move::Previous;
    if (mods != Qt::NoModifier) return Move::None;
    switch (key.key()) {
    case Qt::Key_Left: return Move::Previous;
    case Qt::Key_Right:
    case Qt::Key_Tab: return Move::Next;
    case Qt::Key_Home: return Move::First;
    case Qt::Key_End: return Move::Last;
    case Qt::Key_Up:
    case Qt::Key_Down: return Move::Stay;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: return Move::Press;
    case Qt::Key_Escape: return Move::Leave;
    default: return Move::None;
    }
}

}  // namespace

ToolbarKeys::ToolbarKeys(QMainWindow& window, QToolBar& bar) : QObject(&window), window_(window) {
    for (QAction* action : bar.actions())
        if (auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(action))) buttons_.append(button);
    auto* f10 = f10_ = new QAction(&window);
    f10->setObjectName(QStringLiteral("toolbarKeysF10"));
    f10->setShortcut(QKeySequence(Qt::Key_F10));
    f10->setShortcutContext(Qt::WindowShortcut);
    window.addAction(f10);
    connect(f10, &QAction::triggered, this, &ToolbarKeys::toggle);
    // Connected before the window's own command: the keys are back where they
    // were before a command's window takes them.
    connect(&bar, &QToolBar::actionTriggered, this, &ToolbarKeys::leave);
    // Made before the Alt watch, which then sees each key before a kept or dropped one goes.
    greyedKeys_ = new KeysKeptWhileGreyed(window, [this] { toggle(); }, [this] { return active(); });
    connect(new AltTap(window), &AltTap::tapped, this, &ToolbarKeys::toggle);
    // The wait ends once the keys go elsewhere than to what holds that control.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && waiting_ && !now->isAncestorOf(waiting_)) waiting_.clear();
        if (holding_ && !buttons_.contains(now)) holdAgain();
    });
    qApp->installEventFilter(this);
}

QToolButton* ToolbarKeys::current() const {
    QWidget* focus = window_.focusWidget();
    for (QToolButton* button : buttons_)
        if (button == focus && button->hasFocus()) return button;
    return nullptr;
}

QList<QToolButton*> ToolbarKeys::pressable() const {
    QList<QToolButton*> list;
    for (QToolButton* button : buttons_)
        if (button->isVisible() && button->isEnabled()) list.append(button);
    return list;
}

// Keys the person left in a panel came from its control they chose last,
// even while the panel holds them itself, or nothing does, for that control
// out of use.
void ToolbarKeys::enter() {
    const QList<QToolButton*> buttons = pressable();
    if (active() || buttons.isEmpty()) return;
    before_ = FocusKeeper::keysOfAPanelIn(&window_);
    if (!before_) before_ = window_.focusWidget();
    waiting_.clear();
    holding_ = true;
    moveTo(buttons.first());
}

// The keys go back to the control that had them. One out of use just now (a
// panel's button while the instrument's head rest stands between the eyes)
// gets them once it is in use again; meanwhile the nearest part of the window
// that holds it and is in use has them, so that keys meant for the whole
// panel (Esc) still reach it.
void ToolbarKeys::leave() {
    QToolButton* button = current();
    holding_ = false;
    if (!button) return;
    QWidget* back = before_;
    before_.clear();
    if (FocusKeeper::giveKeysBackTo(back)) {
        if (button->hasFocus()) button->clearFocus();  // the panel takes them once in use
        return;
    }
    QWidget* to = back;
    while (to && to != &window_ && !(to->isEnabled() && to->isVisible())) to = to->parentWidget();
    if (to && to != &window_) to->setFocus(Qt::ShortcutFocusReason);
    else button->clearFocus();
    if (back != to) waiting_ = back;
}

void ToolbarKeys::giveKeysBackWhenInUse() {
    if (!waiting_ || !waiting_->isEnabled() || !waiting_->isVisible()) return;
    if (QApplication::activeWindow() != &window_) return;
    QWidget* back = waiting_;
    waiting_.clear();
    back->setFocus(Qt::ShortcutFocusReason);
}

// Something other than the person took the keys from the toolbar: they go
// back to the button that had them, or the next in use, as soon as one is.
void ToolbarKeys::holdAgain() {
    if (QApplication::activeWindow() != &window_ || !window_.isEnabled()) return;
    if (QToolButton* button = nextPressable(held_)) moveTo(button);
}

QToolButton* ToolbarKeys::nextPressable(QToolButton* from) const {
    const QList<QToolButton*> inUse = pressable();
    const qsizetype at = std::max<qsizetype>(buttons_.indexOf(from), 0);
    for (qsizetype i = 0; i < buttons_.size(); ++i)
        if (QToolButton* button = buttons_[(at + i) % buttons_.size()]; inUse.contains(button)) return button;
    return nullptr;
}

void ToolbarKeys::toggle() {
    if (greyedKeys_->keysWait()) greyedKeys_->keepToolbarKey();
    else if (active()) leave();
    else enter();
}

void ToolbarKeys::moveTo(QToolButton* button) {
    held_ = button;
    button->setFocus(Qt::ShortcutFocusReason);
}

void ToolbarKeys::step(int direction) {
    const QList<QToolButton*> buttons = pressable();
    if (buttons.isEmpty()) return;
    const qsizetype at = buttons.indexOf(current());
    const qsizetype count = buttons.size();
    moveTo(buttons[at < 0 ? 0 : ((at + direction) % count + count) % count]);
}

bool ToolbarKeys::buttonKey(QToolButton* button, QEvent* e) {
    auto* key = static_cast<QKeyEvent*>(e);
    const Move move = moveFor(*key);
    if (move == Move::None) return false;
    // The toolbar's keys are the button's, not the window's shortcuts.
    if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
    }
    const QList<QToolButton*> buttons = pressable();
    switch (move) {
    case Move::Previous: step(-1); break;
    case Move::Next: step(1); break;
    case Move::First: moveTo(buttons.first()); break;
    case Move::Last: moveTo(buttons.last()); break;
    case Move::Press:
        if (!key->isAutoRepeat()) button->click();
        break;
    case Move::Leave: leave(); break;
    case Move::Stay:
    case Move::None: break;
    }
    return true;
}

bool ToolbarKeys::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    // A click is the person's choice of where the keys go. The control
    // clicked takes them before the click itself is seen here.
    if (type == QEvent::MouseButtonPress || type == QEvent::NonClientAreaMouseButtonPress ||
        (type == QEvent::FocusIn && static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason))
        holding_ = false;
    // The window or a button in use again. (The window active again gives
    // the keys to a control of its own, which the change of focus catches.)
    if (holding_ && type == QEvent::EnabledChange && !current() &&
        (watched == &window_ || buttons_.contains(qobject_cast<QToolButton*>(watched))))
        holdAgain();
    // A command's shortcut (Ctrl+O) pressed on the toolbar is a toolbar command.
    if (type == QEvent::Shortcut && current() && watched != f10_) leave();
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride)
        if (QToolButton* button = current(); button && watched == button && buttonKey(button, e)) return true;
    if ((type == QEvent::EnabledChange || type == QEvent::Show) && watched == waiting_) giveKeysBackWhenInUse();
    return false;
}

}  // namespace app
