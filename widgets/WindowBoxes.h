#pragma once

class QObject;
class QWidget;

namespace app {

// The boxes a window opened and waits on (its messages, questions and input
// box, asked through OwnedPrompts, or dialogs of its own) go with the window:
// once it closes, an answer would reach no one, or a window that is gone.

// Notes the box as the owner's while it is open; no owner, nothing noted.
void NoteBoxOf(QObject* owner, QWidget* box);

// Closes the owner's boxes that are still open, the last opened first, each
// unanswered (CloseUnanswered). The routines waiting on them return then,
// with nothing of what the boxes held.
void CloseBoxesOf(QObject* owner);

// Closes a box as its close box does, which answers it with Cancel, No or its
// only button; a box that refuses that is hidden, which ends its wait all the same.
void CloseUnanswered(QWidget* box);

}  // namespace app
