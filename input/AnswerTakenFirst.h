#pragma once

#include "input/InputSteps.h"

namespace app {

// A box the program waits on (a message, a question, an input box, a dialog
// run to its answer, a menu) hands its answer to the code that asked before
// the next key or click is done, as the message boxes of the platform the
// program comes from do.
//
// The toolkit ends a box's own event loop only once the loop has handled
// everything the window system had waiting, so keys typed on after the answer
// (Delete, y, Delete, y reaching a busy program at once) would act inside the
// box's wait, before its caller has the answer: a second question about the
// row the first one is about to delete, a row deleted under the caller.
//
// Every box runs to its answer through widgets/BoxAnswers, which tells when
// it is answered and when its run returns. A person's input (a key, a click,
// the wheel, a touch, a window's close box) that arrives between the two,
// as the box's loop ends, waits, and so does whatever of the person's comes
// after it (the pointer coming and going too, to keep the order), until the
// code that asked has taken the answer and returned to the loop it was
// called from; or, should that code open another box (or menu) first, until
// that box shows, which then gets the keys. Then it goes on through the door
// as it came, to the window the person sees. Nothing waits that the window
// system made up on its own (the pointer leaving a box that hides), and
// nothing that comes once the box's run has returned with nothing waiting:
// the loops the program waits in for a while (between the instrument's
// replies, a Cancel in use meanwhile) take their input as it comes.
//
// The one exception is a box shown before the program's own loop runs (at
// start): its input goes on once the box's run has returned.
namespace AnswerTakenFirst {

// Watches the boxes' answers from now on, once for the run.
void install();
// True when the event waits (it will come again through the door later);
// every window-system event is shown here first, so that what waits can go on
// once the caller is done.
bool holds(const WindowSystemEvent& e);

}  // namespace AnswerTakenFirst

}  // namespace app
