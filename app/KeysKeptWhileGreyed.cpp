#include "app/KeysKeptWhileGreyed.h"

#include "input/RepeatingKeys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace app {

namespace {

// The keys that walk the toolbar or leave it.
bool isToolbarMove(int key) {
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
    }
}

}  // namespace

KeysKeptWhileGreyed::KeysKeptWhileGreyed(QWidget& window, std::function<void()> toolbarKey,
                                         std::function<bool()> toolbarHolds)
    : QObject(&window), window_(window), toolbarKey_(std::move(toolbarKey)), toolbarHolds_(std::move(toolbarHolds)) {
    qApp->installEventFilter(this);
}

// The window is the active one and no dialog or menu stands over it.
bool KeysKeptWhileGreyed::hasTheKeys() const {
    return QApplication::activeWindow() == &window_ && !QApplication::activeModalWidget() &&
           !QApplication::activePopupWidget();
}

bool KeysKeptWhileGreyed::outOfUse() const {
    return !window_.isEnabled() || (controlsOutOfUse_ && controlsOutOfUse_());
}

bool KeysKeptWhileGreyed::keysWait() const { return !doing_ && hasTheKeys() && (outOfUse() || !kept_.empty()); }

void KeysKeptWhileGreyed::keepToolbarKey() { keep({Qt::Key_F10, Qt::NoModifier, false}); }

// The keys kept so far leave the toolbar with the keys or without; F10 or
// Alt turns that over, a kept Esc takes them from it.
void KeysKeptWhileGreyed::keep(Kept key) {
    if (!keysWait()) return;
    if (kept_.empty()) toolbarWillHold_ = toolbarHolds_();
    kept_.push_back(key);
    if (key.key == Qt::Key_F10) toolbarWillHold_ = !toolbarWillHold_;
    else if (key.key == Qt::Key_Escape) toolbarWillHold_ = false;
}

// The key as kept when it only moves the keys: Tab, Shift+Tab and F10
// anywhere, the toolbar's own keys while the toolbar will hold the keys.
std::optional<KeysKeptWhileGreyed::Kept> KeysKeptWhileGreyed::keptFor(const QKeyEvent& key) const {
    const int code = key.key();
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && (code == Qt::Key_F10 || code == Qt::Key_Tab)) return Kept{code, mods, false};
    if ((code == Qt::Key_Backtab || code == Qt::Key_Tab) && mods == Qt::ShiftModifier)
        return Kept{Qt::Key_Backtab, mods, false};
    const bool toolbarWillHold = kept_.empty() ? toolbarHolds_() : toolbarWillHold_;
    if (toolbarWillHold && mods == Qt::NoModifier && isToolbarMove(code)) return Kept{code, mods, true};
    return std::nullopt;
}

// True when the key is kept, or does nothing for keys kept before it.
bool KeysKeptWhileGreyed::keyPressed(const QKeyEvent& key) {
    if (IsModifierKey(key.key())) return false;
    if (keptKeysDueFirst()) return false;
    if (const std::optional<Kept> kept = key.isAutoRepeat() ? std::nullopt : keptFor(key)) {
        keep(*kept);
        return true;
    }
    return !kept_.empty();
}

bool KeysKeptWhileGreyed::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
        // The window's keys come first to its window-system window, even
        // while the window is out of use.
        return watched == window_.windowHandle() && keysWait() && keyPressed(*static_cast<QKeyEvent*>(e));
    case QEvent::ShortcutOverride:
        // A shortcut pressed after kept keys would act before them: it acts
        // after them, or, while they still wait, goes to the window as a
        // key, which does nothing then.
        if (kept_.empty() || !keysWait() || !watched->isWidgetType() ||
            static_cast<QWidget*>(watched)->window() != &window_ || IsModifierKey(static_cast<QKeyEvent*>(e)->key()))
            return false;
        if (keptKeysDueFirst()) return false;
        e->accept();
        return true;
    case QEvent::MouseButtonPress:
        // A click, too, comes first to the window-system window, before a
        // control is given the keys.
        if (watched == window_.windowHandle())
            clickFrom_ = KeysAt{QApplication::focusWidget(), QApplication::activeWindow()};
        return false;
    case QEvent::MouseButtonRelease:
        // Where the keys were belongs to the click that noted it, keys kept
        // then or not. Left over, it would pass for the press of a later
        // click elsewhere (a message's OK), looked at before the window
        // manager has given the window its keys back: gone, it seems.
        if (const std::optional<KeysAt> from = std::exchange(clickFrom_, std::nullopt); from && !kept_.empty())
            clickLetGo(*from);
        return false;
    case QEvent::FocusIn:
        if (static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason) kept_.clear();
        [[fallthrough]];
    case QEvent::EnabledChange:
        // A window back in use tells each control in turn while the ones
        // after it are still out of use: the kept keys wait until all are told.
        if (!kept_.empty() && !due_ && !outOfUse()) {
            due_ = true;
            QMetaObject::invokeMethod(this, &KeysKeptWhileGreyed::doWhatWasKept, Qt::QueuedConnection);
        }
        return false;
    default: return false;
    }
}

// A click in the window puts the keys where it is let go, and a button then
// opens its window (a toolbar button's): what was kept goes once the keys
// went elsewhere, and stays when the click fell where nothing takes them (a
// control out of use). A click elsewhere (the button of a message over the
// window) puts no keys in the window: once the message is gone they are back
// where they were, and what was kept is done there.
void KeysKeptWhileGreyed::clickLetGo(KeysAt from) {
    QMetaObject::invokeMethod(
        this,
        [this, from] {
            const bool moved = QApplication::focusWidget() != from.control || QApplication::activeWindow() != from.window;
            if (moved || !hasTheKeys()) kept_.clear();
        },
        Qt::QueuedConnection);
}

// The controls are in use and the window has the keys again, while the look
// at what was kept is still to come (the window got the keys back with this
// key right behind): what was kept is done now, and the key after it.
bool KeysKeptWhileGreyed::keptKeysDueFirst() {
    if (outOfUse()) return false;
    doWhatWasKept();
    return kept_.empty();
}

// Each kept key in turn, for as long as the window is in use with the keys.
void KeysKeptWhileGreyed::doWhatWasKept() {
    due_ = false;
    if (doing_) return;
    doing_ = true;
    while (!kept_.empty() && !outOfUse() && hasTheKeys()) {
        const Kept key = kept_.front();
        kept_.pop_front();
        doOne(key);
    }
    doing_ = false;
}

// The key goes where a key pressed now goes: to the window, which hands it
// to what has the keys.
void KeysKeptWhileGreyed::doOne(const Kept& key) {
    if (key.key == Qt::Key_F10) {
        toolbarKey_();
        return;
    }
    if (key.toolbarOnly && !toolbarHolds_()) return;
    QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers);
    if (QWindow* handle = window_.windowHandle()) QCoreApplication::sendEvent(handle, &press);
}

}  // namespace app
