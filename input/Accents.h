#pragma once

#include "input/InputSteps.h"

namespace app {

// An accent typed with a dead key (or a Compose sequence) goes on the letter
// typed after it, and the letter with its accent is typed as a key.
// - The toolkit's platform layer would offer each key to its compose table as
//   it reads the key from the window system, for the control that has the
//   keys at that moment. Keys typed at once are read together, before the
//   ones ahead of them have acted (opened a box, moved on with Tab) and
//   before the window manager's handing a box the keys has reached the
//   toolkit: the letter with its accent went at once, ahead of the keys typed
//   before it, to a control that was about to lose the keys, and a dead key
//   read while a control that takes no typing had them was lost. So the
//   program composes itself, with the desktop's compose table (libxkbcommon,
//   the table the toolkit would read): the door offers each key press to it
//   as it hands the key on, in turn, for the control with the keys then.
// - The letter with its accent goes on as the key that completed it, with
//   the composed text: every control takes it as it takes a typed key (a
//   read-only box refuses it, a box that keeps some characters out keeps
//   them out), where an input method's text would go into a box whatever
//   its rules for keys. Only a control that takes typed text (one that takes
//   an input method) gets an accent; elsewhere the keys go on as they are.
// - An accent still waiting for its letter when the keys move to another
//   control (its box closed, a click elsewhere) is dropped, as Esc drops it.
// Another input method a person chose (one that runs as a process of its own,
// named in QT_IM_MODULE) is left to the platform.
namespace Accents {

// Before the application is made: unless the person chose an input method
// of their own, the toolkit is told to compose nothing, for the program
// composes. Whether it does.
bool chooseBeforeTheApplication();
// Once for the run, with the door.
void install();
// Offers a key press the door hands on to the compose table, for the control
// with the keys; true when the table keeps it (an accent waiting for its
// letter). A letter that completes an accent goes on with the composed text.
bool keptByTheComposeTable(WindowSystemEvent& key);

}  // namespace Accents

}  // namespace app
