#include "input/WindowSystemInput.h"

#include "input/Accents.h"
#include "input/ActiveWindow.h"
#include "input/AnswerTakenFirst.h"
#include "input/InputSteps.h"
#include "input/KeyRouting.h"
#include "input/KeysForAGoneWindow.h"
#include "input/WindowManagerKeysFirst.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QList>
#include <QWindow>

// The door must stand where the window system hands its events to the
// toolkit: an application's event filter sees an event only once the toolkit
// has chosen its window, and the toolkit drops a key for a window behind a
// box before any filter sees it. Qt has no public way to stand there, so this
// file alone uses the toolkit's window-system layer, through the parts that
// the Qt releases the program builds with (6.4 to 6.8) share; the rules see
// its events through WindowSystemEvent.
#include <QtGui/qpa/qwindowsysteminterface.h>
#include <QtGui/qpa/qwindowsysteminterface_p.h>

namespace app {

using Events = QWindowSystemInterfacePrivate;

struct WindowSystemEvent::Native {
    Events::WindowSystemEvent* event = nullptr;
    std::unique_ptr<Events::WindowSystemEvent> owned;  // a copy's own event
};

namespace {

Events::KeyEvent& keyOf(const WindowSystemEvent& e) { return static_cast<Events::KeyEvent&>(*e.native().event); }

template <class Event>
const Event& as(const WindowSystemEvent& e) {
    return static_cast<const Event&>(*e.native().event);
}

Events::WindowSystemEvent* copyOf(const Events::WindowSystemEvent& e) {
    switch (e.type) {
    case Events::Key: return new Events::KeyEvent(static_cast<const Events::KeyEvent&>(e));
    case Events::Mouse: return new Events::MouseEvent(static_cast<const Events::MouseEvent&>(e));
    case Events::Wheel: return new Events::WheelEvent(static_cast<const Events::WheelEvent&>(e));
    case Events::Touch: return new Events::TouchEvent(static_cast<const Events::TouchEvent&>(e));
    case Events::Enter: return new Events::EnterEvent(static_cast<const Events::EnterEvent&>(e));
    case Events::Leave: return new Events::LeaveEvent(static_cast<const Events::LeaveEvent&>(e));
    case Events::Close: return new Events::CloseEvent(static_cast<const Events::CloseEvent&>(e));
    default: return nullptr;
    }
}

WindowSystemEvent viewOf(Events::WindowSystemEvent* e) {
    auto native = std::make_unique<WindowSystemEvent::Native>();
    native->event = e;
    return WindowSystemEvent(std::move(native));
}

class Door final : public QWindowSystemEventHandler {
public:
    bool sendEvent(Events::WindowSystemEvent* e) override {
        if (activating_) return QWindowSystemEventHandler::sendEvent(e);
        WindowSystemEvent event = viewOf(e);
        if (WindowManagerKeysFirst::holds(event) || AnswerTakenFirst::holds(event)) return true;
        if (e->type == Events::Key) KeyRouting::route(event);
        // A step may run a loop of its own (a dialog), within which steps come and go.
        const QList<InputStep*> now = steps;
        for (InputStep* step : now)
            if (steps.contains(step) && step->take(event)) return true;
        return handOn(event);
    }

    // A key press is composed as it reaches the toolkit: an accent waits for
    // its letter, which goes on with it.
    bool handOn(WindowSystemEvent& e) {
        if (e.kind() == WindowSystemEvent::Kind::Key && Accents::keptByTheComposeTable(e)) return true;
        return QWindowSystemEventHandler::sendEvent(e.native().event);
    }

    // An activation the program makes itself is delivered at once, as it is
    // made: no rule of the door's is for it.
    void activateNow(QWindow* window) {
        const bool before = activating_;
        activating_ = true;
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
        QWindowSystemInterface::handleFocusWindowChanged<QWindowSystemInterface::SynchronousDelivery>(
            window, Qt::ActiveWindowFocusReason);
#else
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            window, Qt::ActiveWindowFocusReason);
#endif
        activating_ = before;
    }

    QList<InputStep*> steps;

private:
    bool activating_ = false;
};

Door& door() {
    static Door theDoor;
    return theDoor;
}

}  // namespace

WindowSystemEvent::WindowSystemEvent(std::unique_ptr<Native> native) : native_(std::move(native)) {}

WindowSystemEvent::~WindowSystemEvent() = default;

WindowSystemEvent::Kind WindowSystemEvent::kind() const {
    switch (native_->event->type) {
    case Events::Key: return Kind::Key;
    case Events::Mouse: return Kind::Mouse;
    case Events::Wheel: return Kind::Wheel;
    case Events::Touch: return Kind::Touch;
    case Events::Enter: return Kind::Enter;
    case Events::Leave: return Kind::Leave;
    case Events::Close: return Kind::Close;
    default: return Kind::Other;
    }
}

bool WindowSystemEvent::isPersonsAct() const {
    const Kind k = kind();
    return k != Kind::Other && k != Kind::Enter && k != Kind::Leave;
}

QWindow* WindowSystemEvent::window() const {
    const Events::WindowSystemEvent& e = *native_->event;
    switch (kind()) {
    case Kind::Key: return e.nullWindow() ? QGuiApplication::focusWindow() : keyOf(*this).window.data();
    case Kind::Mouse:
    case Kind::Wheel:
    case Kind::Touch: return as<Events::UserEvent>(*this).window.data();
    case Kind::Enter: return as<Events::EnterEvent>(*this).enter.data();
    case Kind::Leave: return as<Events::LeaveEvent>(*this).leave.data();
    case Kind::Close: return as<Events::CloseEvent>(*this).window.data();
    case Kind::Other: break;
    }
    return nullptr;
}

ulong WindowSystemEvent::timestamp() const {
    switch (kind()) {
    case Kind::Key:
    case Kind::Mouse:
    case Kind::Wheel:
    case Kind::Touch: return as<Events::UserEvent>(*this).timestamp;
    default: return 0;
    }
}

std::unique_ptr<QKeyEvent> WindowSystemEvent::key() const {
    const Events::KeyEvent& k = keyOf(*this);
    auto e = std::make_unique<QKeyEvent>(k.keyType, k.key, k.modifiers, k.nativeScanCode, k.nativeVirtualKey,
                                         k.nativeModifiers, k.unicode, k.repeat, k.repeatCount);
    e->setTimestamp(k.timestamp);
    return e;
}

void WindowSystemEvent::addressKeyTo(QWindow* window) {
    Events::KeyEvent& k = keyOf(*this);
    k.window = window;
    k.flags &= ~Events::WindowSystemEvent::NullWindow;
}

void WindowSystemEvent::setKeyText(const QString& text) { keyOf(*this).unicode = text; }

void WindowSystemEvent::setKeyRepeat(bool repeat) { keyOf(*this).repeat = repeat; }

QEvent::Type WindowSystemEvent::pointerType() const {
    switch (kind()) {
    case Kind::Mouse: return as<Events::MouseEvent>(*this).buttonType;
    case Kind::Wheel: return QEvent::Wheel;
    case Kind::Touch: return as<Events::TouchEvent>(*this).touchType;
    default: return QEvent::None;
    }
}

QPointF WindowSystemEvent::globalPosition() const {
    switch (kind()) {
    case Kind::Mouse: return as<Events::MouseEvent>(*this).globalPos;
    case Kind::Wheel: return as<Events::WheelEvent>(*this).globalPos;
    case Kind::Enter: return as<Events::EnterEvent>(*this).globalPos;
    default: return {};
    }
}

std::unique_ptr<WindowSystemEvent> WindowSystemEvent::copy() const {
    Events::WindowSystemEvent* copied = copyOf(*native_->event);
    if (!copied) return nullptr;
    auto native = std::make_unique<Native>();
    native->owned.reset(copied);
    native->event = copied;
    return std::make_unique<WindowSystemEvent>(std::move(native));
}

InputStep::~InputStep() = default;

namespace WindowSystemInput {

void install() {
    static const bool installed = [] {
        ActiveWindow::install();
        WindowManagerKeysFirst::install();
        AnswerTakenFirst::install();
        Events::installWindowSystemEventHandler(&door());
        Accents::install();
        // Installed last, so that it sees a key first.
        KeysForAGoneWindow::install();
        return true;
    }();
    Q_UNUSED(installed);
}

void addStep(InputStep& step) {
    install();
    if (!door().steps.contains(&step)) door().steps.append(&step);
}

void removeStep(InputStep& step) { door().steps.removeAll(&step); }

void handOn(WindowSystemEvent& e) { door().handOn(e); }

void putBackFirst(const WindowSystemEvent& e) {
    Events::WindowSystemEvent* copy = copyOf(*e.native().event);
    Q_ASSERT(copy);  // only a person's input waits
    if (!copy) return;
    Events::windowSystemEventQueue.prepend(copy);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(qApp->thread())) dispatcher->wakeUp();
}

void activateNow(QWindow* window) { door().activateNow(window); }

}  // namespace WindowSystemInput

}  // namespace app
