#include "app/KeysKeptWhileGreyed.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace app {

KeysKeptWhileGreyed::KeysKeptWhileGreyed(QWidget& window, std::function<void()> toolbarKey)
    : QObject(&window), window_(window), toolbarKey_(std::move(toolbarKey)) {
    qApp->installEventFilter(this);
}

// The window is the active one and no dialog or menu stands over it.
bool KeysKeptWhileGreyed::hasTheKeys() const {
    return QApplication::activeWindow() == &window_ && !QApplication::activeModalWidget() &&
           !QApplication::activePopupWidget();
}

bool KeysKeptWhileGreyed::greyed() const { return !window_.isEnabled() && hasTheKeys(); }

void KeysKeptWhileGreyed::keep(Kept key) {
    if (greyed()) kept_.push_back(key);
}

bool KeysKeptWhileGreyed::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    // The window's keys come first to its window-system window, even while
    // the window is out of use; F10 is no shortcut then.
    if (type == QEvent::KeyPress && watched == window_.windowHandle() && greyed()) {
        const auto* key = static_cast<const QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (!key->isAutoRepeat()) {
            if (key->key() == Qt::Key_F10 && mods == Qt::NoModifier) keep(Kept::Toolbar);
            else if (key->key() == Qt::Key_Tab && mods == Qt::NoModifier) keep(Kept::Next);
            else if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && mods == Qt::ShiftModifier))
                keep(Kept::Previous);
        }
    } else if (type == QEvent::MouseButtonPress && !kept_.empty()) {
        kept_.clear();
    } else if ((type == QEvent::EnabledChange || type == QEvent::FocusIn) && !kept_.empty() && !due_) {
        // A window back in use tells each control in turn while the ones
        // after it are still out of use: the kept keys wait until all are told.
        due_ = true;
        QMetaObject::invokeMethod(this, &KeysKeptWhileGreyed::doWhatWasKept, Qt::QueuedConnection);
    }
    return false;
}

// Each kept key in turn, for as long as the window is in use with the keys;
// a Tab once what has the keys is in use as well.
void KeysKeptWhileGreyed::doWhatWasKept() {
    due_ = false;
    if (doing_) return;
    doing_ = true;
    while (!kept_.empty() && window_.isEnabled() && hasTheKeys())
        if (!doOne(kept_.front())) break;
    doing_ = false;
}

bool KeysKeptWhileGreyed::doOne(Kept key) {
    if (key == Kept::Toolbar) {
        kept_.pop_front();
        toolbarKey_();
        return true;
    }
    QWidget* holder = QApplication::focusWidget();
    if (!holder || holder->window() != &window_ || !holder->isEnabled()) return false;
    kept_.pop_front();
    const bool next = key == Kept::Next;
    QKeyEvent press(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab,
                    next ? Qt::NoModifier : Qt::ShiftModifier);
    QApplication::sendEvent(holder, &press);
    return true;
}

}  // namespace app
