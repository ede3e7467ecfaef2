#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QPointF>

#include <memory>

class QWindow;

namespace app {

// An event as the window system hands it to the door (WindowSystemInput.h),
// before the toolkit picks the window and the control it goes to. Only the
// door reads the toolkit's own event behind it; the rules see it through this.
class WindowSystemEvent {
public:
    enum class Kind { Key, Mouse, Wheel, Touch, Enter, Leave, Close, Other };
    struct Native;  // the toolkit's own event, known to the door alone

    explicit WindowSystemEvent(std::unique_ptr<Native> native);
    WindowSystemEvent(const WindowSystemEvent&) = delete;
    WindowSystemEvent& operator=(const WindowSystemEvent&) = delete;
    ~WindowSystemEvent();

    Kind kind() const;
    // A person's input: a key, the pointer (a click, a move, coming and
    // going), the wheel, a touch, a window's close box.
    bool isPersonsInput() const { return kind() != Kind::Other; }
    // What the person did, as against what the window system makes up on its
    // own (the pointer coming and going as a window hides).
    bool isPersonsAct() const;
    // The window the event is for; a key the window system named no window
    // for goes to the window with the keys.
    QWindow* window() const;
    ulong timestamp() const;

    // A key: as a control would get it.
    std::unique_ptr<QKeyEvent> key() const;
    void addressKeyTo(QWindow* window);
    void setKeyText(const QString& text);
    void setKeyRepeat(bool repeat);

    // The pointer, the wheel, a touch: the toolkit's type for it
    // (MouseButtonPress, MouseMove, Wheel, TouchBegin, ...) and where it is.
    QEvent::Type pointerType() const;
    QPointF globalPosition() const;

    // A copy of a person's input, to come again later; none of other events.
    std::unique_ptr<WindowSystemEvent> copy() const;

    Native& native() const { return *native_; }

private:
    std::unique_ptr<Native> native_;
};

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
// Hands the event to the toolkit now, past the steps.
void handOn(WindowSystemEvent& e);
// A copy of the input goes back to the head of the window system's queue: it
// comes next, through the steps again, also to a loop that runs meanwhile (a
// dialog a click opens), so that it reaches the window it would have reached
// had it come after whatever the step does first.
void putBackFirst(const WindowSystemEvent& e);
// Makes the window the program's active one at once, as the window system
// does a moment later, past the door.
void activateNow(QWindow* window);

}  // namespace WindowSystemInput

}  // namespace app
