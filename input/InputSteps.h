#pragma once

// The toolkit's own window-system layer, for the steps of the door
// (WindowSystemInput.h).
#include <QtGui/qpa/qwindowsysteminterface_p.h>

namespace app {

using WindowSystemEvent = QWindowSystemInterfacePrivate::WindowSystemEvent;

// A rule that sees each event as the window system hands it over, in the
// order the person made them, once the door has chosen its window.
class InputStep {
public:
    virtual ~InputStep();
    // True when the step has taken the event: it goes no further.
    virtual bool take(WindowSystemEvent& e) = 0;
};

namespace WindowSystemInput {

// Steps see each event in the order they were added; adding one opens the door.
void addStep(InputStep& step);
void removeStep(InputStep& step);
// A copy of a person's input (a key, the pointer: a click, a move, coming
// and going; the wheel, a touch, a window's close box), for it to come again
// later; none for other events.
WindowSystemEvent* copyOf(const WindowSystemEvent& e);
// Hands the event to the toolkit now, past the steps.
void handOn(WindowSystemEvent& e);
// A copy of the input goes back to the head of the window system's queue: it
// comes next, through the steps again, also to a loop that runs meanwhile (a
// dialog a click opens), so that it reaches the window it would have reached
// had it come after whatever the step does first.
void putBackFirst(const WindowSystemEvent& e);

}  // namespace WindowSystemInput

}  // namespace app
