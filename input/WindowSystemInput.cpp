#include "input/WindowSystemInput.h"

#include "input/Accents.h"
#include "input/AnswerTakenFirst.h"
#include "input/InputSteps.h"
#include "input/KeyRouting.h"
#include "input/KeysForAGoneWindow.h"
#include "input/ActiveWindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QList>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qwindowsysteminterface.h>

namespace app {

InputStep::~InputStep() = default;

namespace {

using Events = QWindowSystemInterfacePrivate;

class Door final : public QWindowSystemEventHandler {
public:
    bool sendEvent(WindowSystemEvent* e) override {
        if (AnswerTakenFirst::holds(*e)) return true;
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
        if (e->type == Events::FocusWindow)
            ActiveWindow::noteActivated(static_cast<Events::FocusWindowEvent*>(e)->focused);
#else
        if (e->type == Events::ActivatedWindow)
            ActiveWindow::noteActivated(static_cast<Events::ActivatedWindowEvent*>(e)->activated);
#endif
        if (e->type == Events::Key) KeyRouting::route(*static_cast<Events::KeyEvent*>(e));
        // A step may run a loop of its own (a dialog), within which steps come and go.
        const QList<InputStep*> now = steps;
        for (InputStep* step : now)
            if (steps.contains(step) && step->take(*e)) return true;
        return handOn(e);
    }

    // A key press is composed as it reaches the toolkit: an accent waits for
    // its letter, which goes on with it.
    bool handOn(WindowSystemEvent* e) {
        if (e->type == Events::Key && Accents::keptByTheComposeTable(*static_cast<Events::KeyEvent*>(e))) return true;
        return QWindowSystemEventHandler::sendEvent(e);
    }

    QList<InputStep*> steps;
};

Door& door() {
    static Door theDoor;
    return theDoor;
}

}  // namespace

namespace WindowSystemInput {

WindowSystemEvent* copyOf(const WindowSystemEvent& e) {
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

void install() {
    static const bool installed = [] {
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

void handOn(WindowSystemEvent& e) { door().handOn(&e); }

void putBackFirst(const WindowSystemEvent& e) {
    WindowSystemEvent* copy = copyOf(e);
    Q_ASSERT(copy);  // only a person's input waits
    if (!copy) return;
    Events::windowSystemEventQueue.prepend(copy);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(qApp->thread())) dispatcher->wakeUp();
}

}  // namespace WindowSystemInput

}  // namespace app
