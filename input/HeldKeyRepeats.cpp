#include "input/HeldKeyRepeats.h"

#include "core/KeyboardRepeatDelay.h"
#include "input/RepeatingKeys.h"
#include "widgets/TopLevelWidget.h"
#include "input/InputSteps.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <optional>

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

// What the person does with the pointer that acts: a press, a wheel's turn, a
// touch. A move acts on nothing and passes.
bool isPointerPress(const WindowSystemEvent& e) {
    switch (e.pointerType()) {
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin: return true;
    default: return false;
    }
}

// The control a key sent to the window reaches: the one with its keys, or
// the window itself.
const QWidget* keysOf(const QWindow* window) {
    const QWidget* top = window ? TopLevelWidgetOf(*window) : nullptr;
    if (!top) return QApplication::focusWidget();
    return top->focusWidget() ? top->focusWidget() : top;
}

class HeldKeyRule final : public QObject, public InputStep {
public:
    explicit HeldKeyRule(QObject* owner) : QObject(owner) {
        heldWait_.setSingleShot(true);
        heldWait_.setInterval(kRepeatPressWaitMs);
        connect(&heldWait_, &QTimer::timeout, this, &HeldKeyRule::letGoTheHeldRelease);
        WindowSystemInput::addStep(*this);
    }
    ~HeldKeyRule() override { WindowSystemInput::removeStep(*this); }

    bool take(WindowSystemEvent& e) override {
        if (e.kind() == WindowSystemEvent::Kind::Key) return key(e);
        if (held_ && isPointerPress(e)) return waitsBehindTheHeldRelease(e);
        return false;
    }

private:
    bool key(WindowSystemEvent& e) {
        const std::unique_ptr<QKeyEvent> typed = e.key();
        const QKeyEvent& key = *typed;
        if (key.nativeScanCode() == 0) return false;  // the program's own, from no key of the keyboard
        const bool press = key.type() == QEvent::KeyPress;
        const bool afterItsRelease = press && foundRepeat(key);
        const bool repeat = (key.isAutoRepeat() || afterItsRelease) && downLongEnough(key);
        if (held_) {
            if (!repeat || !afterItsRelease) return waitsBehindTheHeldRelease(e);
            // The release just before was the repeat's too: the key was never let go.
            heldWait_.stop();
            held_.reset();
        }
        e.setKeyRepeat(repeat);
        if (!repeat) return press ? pressed(key) : released(e);
        // A repeat's release acts nowhere; its press only where the key is held to repeat.
        return press && !RepeatsAt(*e.key(), keysOf(e.window()));
    }

    bool pressed(const QKeyEvent& key) {
        downSince_.insert(key.nativeScanCode(), key.timestamp());
        return false;
    }

    bool released(const WindowSystemEvent& e) {
        const std::unique_ptr<QKeyEvent> key = e.key();
        lastRelease_ = Release{key->nativeScanCode(), key->timestamp()};
        if (!clicksAsReleased(*key)) return false;
        held_ = e.copy();
        heldWait_.start();
        return true;
    }

    bool foundRepeat(const QKeyEvent& press) const {
        return lastRelease_ && lastRelease_->scanCode == press.nativeScanCode() &&
               lastRelease_->time == press.timestamp();
    }

    // Whether the key has been down long enough since it was pressed to be
    // repeating: a repeat never comes sooner than the keyboard's delay.
    bool downLongEnough(const QKeyEvent& key) const {
        const auto since = downSince_.constFind(key.nativeScanCode());
        if (since == downSince_.constEnd() || key.timestamp() < *since) return true;  // pressed before we saw it
        return key.timestamp() - *since >= ulong(KeyboardRepeatDelay().count());
    }

    // The input comes after the held release's click, also when that click
    // opens a dialog with a loop of its own.
    bool waitsBehindTheHeldRelease(const WindowSystemEvent& e) {
        WindowSystemInput::putBackFirst(e);
        letGoTheHeldRelease();
        return true;
    }

    void letGoTheHeldRelease() {
        heldWait_.stop();
        const std::unique_ptr<WindowSystemEvent> release = std::move(held_);
        if (release) WindowSystemInput::handOn(*release);
    }

    struct Release {
        quint32 scanCode;
        ulong time;
    };
    std::optional<Release> lastRelease_;
    QHash<quint32, ulong> downSince_;  // when each key was last pressed, not repeated
    // A button's Space release waiting to see whether it was a repeat's.
    std::unique_ptr<WindowSystemEvent> held_;
    QTimer heldWait_;
};

}  // namespace

namespace HeldKeyRepeats {

void install(QObject* owner) {
    static QPointer<HeldKeyRule> installed;
    if (installed) return;
    installed = new HeldKeyRule(owner);
}

}  // namespace HeldKeyRepeats

}  // namespace app
