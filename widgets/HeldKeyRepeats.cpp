#include "widgets/HeldKeyRepeats.h"

#include "widgets/RepeatingKeys.h"
#include "widgets/TopLevelWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

namespace app {

namespace {

// A repeat's press follows its release at once; this is long enough for a
// machine hard at work to hand it on, and too short for a person to notice
// the button's click coming later.
constexpr int kRepeatPressWaitMs = 60;

// Space (or Select) let go on a button is a click.
bool clicksAsReleased(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Space || key.key() == Qt::Key_Select) &&
           qobject_cast<QAbstractButton*>(QApplication::focusWidget());
}

// What the person does with the pointer: each comes first to the
// window-system window, before any control sees it.
bool isPointerPress(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress: return true;
    default: return false;
    }
}

// The control a key sent to the window reaches: the one with its keys, or
// the window itself.
const QWidget* keysOf(const QWindow& window) {
    const QWidget* top = TopLevelWidgetOf(window);
    if (!top) return QApplication::focusWidget();
    return top->focusWidget() ? top->focusWidget() : top;
}

std::unique_ptr<QKeyEvent> copyOf(const QKeyEvent& key, bool repeat) {
    auto copy = std::make_unique<QKeyEvent>(key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                                            key.nativeVirtualKey(), key.nativeModifiers(), key.text(), repeat,
                                            key.count());
    copy->setTimestamp(key.timestamp());
    return copy;
}

}  // namespace

HeldKeyRepeats::HeldKeyRepeats(QObject* owner) : ApplicationFilter(owner) {
    heldWait_.setSingleShot(true);
    heldWait_.setInterval(kRepeatPressWaitMs);
    connect(&heldWait_, &QTimer::timeout, this, &HeldKeyRepeats::releaseHeldKey);
}

bool HeldKeyRepeats::eventFilter(QObject* watched, QEvent* e) {
    // Each key comes first to the window-system window, which hands it to its
    // shortcuts (a ShortcutOverride) and then to the control with the keys: a
    // key dropped or marked there is dropped or marked for all.
    if (!watched->isWindowType()) return false;
    auto& window = *static_cast<QWindow*>(watched);
    const QEvent::Type type = e->type();
    if (isPointerPress(type)) {
        releaseHeldKey();
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    // The program's own keys carry no key code of the keyboard.
    if (key == sending_ || key->nativeScanCode() == 0) return false;
    return type == QEvent::KeyRelease ? released(window, *key) : pressed(window, *key);
}

bool HeldKeyRepeats::foundRepeat(const QKeyEvent& press) const {
    return lastRelease_ && lastRelease_->scanCode == press.nativeScanCode() && lastRelease_->time == press.timestamp();
}

// The press comes twice: first as a ShortcutOverride, for the window's
// shortcuts, then as the key itself.
bool HeldKeyRepeats::pressed(QWindow& window, QKeyEvent& key) {
    const bool found = !key.isAutoRepeat() && foundRepeat(key);
    if (!key.isAutoRepeat() && !found) {
        releaseHeldKey();  // a key let go comes before the next one pressed
        return false;
    }
    if (found) {
        // The release just before was the repeat's too: the key was never let go.
        heldWait_.stop();
        held_.reset();
    }
    if (!RepeatsAt(key, keysOf(window))) {
        if (key.type() == QEvent::ShortcutOverride) key.accept();  // no shortcut takes it either
        return true;
    }
    if (!found || key.type() == QEvent::ShortcutOverride) return false;
    const std::unique_ptr<QKeyEvent> marked = copyOf(key, true);
    send(window, *marked);
    return true;
}

bool HeldKeyRepeats::released(QWindow& window, const QKeyEvent& key) {
    releaseHeldKey();
    if (key.isAutoRepeat()) return false;  // the toolkit saw the key go down again
    lastRelease_ = Release{key.nativeScanCode(), key.timestamp()};
    if (!clicksAsReleased(key)) return false;
    heldFor_ = &window;
    held_ = copyOf(key, false);
    heldWait_.start();
    return true;
}

void HeldKeyRepeats::releaseHeldKey() {
    heldWait_.stop();
    const std::unique_ptr<QKeyEvent> key = std::move(held_);
    if (key && heldFor_) send(*heldFor_, *key);
}

void HeldKeyRepeats::send(QWindow& window, QKeyEvent& key) {
    sending_ = &key;
    QCoreApplication::sendEvent(&window, &key);
    sending_ = nullptr;
}

}  // namespace app
