#include "widgets/HeldKeyRepeats.h"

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

// A key of the keyboard the toolkit has not marked as a repeat. The keys the
// program sends itself carry no key code.
bool unmarkedFromKeyboard(const QKeyEvent& key) { return key.nativeScanCode() != 0 && !key.isAutoRepeat(); }

// Space (or Select) let go on a button is a click.
bool clicksAsReleased(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Space || key.key() == Qt::Key_Select) &&
           qobject_cast<QAbstractButton*>(QApplication::focusWidget());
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
    const QEvent::Type type = e->type();
    // Each key comes first to the window-system window, which hands it to the
    // control with the keys: a key marked there is marked for all.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType()) return false;
    const auto* key = static_cast<const QKeyEvent*>(e);
    if (key == sending_ || !unmarkedFromKeyboard(*key)) return false;
    auto& window = *static_cast<QWindow*>(watched);
    return type == QEvent::KeyPress ? pressed(window, *key) : released(window, *key);
}

bool HeldKeyRepeats::pressed(QWindow& window, const QKeyEvent& key) {
    const bool repeat =
        lastRelease_ && lastRelease_->scanCode == key.nativeScanCode() && lastRelease_->time == key.timestamp();
    if (!repeat) {
        releaseHeldKey();  // a key let go comes before the next one pressed
        return false;
    }
    // The release just before was the repeat's too: the key was never let go.
    heldWait_.stop();
    held_.reset();
    const std::unique_ptr<QKeyEvent> marked = copyOf(key, true);
    send(window, *marked);
    return true;
}

bool HeldKeyRepeats::released(QWindow& window, const QKeyEvent& key) {
    releaseHeldKey();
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
