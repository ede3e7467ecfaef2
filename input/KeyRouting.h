#pragma once

#include "input/InputSteps.h"

namespace app {

// Where a key the window system hands over goes: to the window the person
// sees with the keys, whatever the window manager has done so far.
// - A key that reaches a window behind a box the program opened (a modal
//   dialog or message) goes to the box: the window manager may not have
//   handed it the keys yet, as a person types on while it opens, and the
//   window behind takes no keys while the box stands.
// - A key that reaches a window no longer shown (a box just answered or
//   closed, a menu just closed) goes where the keys went back to: the
//   program's active window, or the box standing now, or the window the
//   gone one was opened over.
// - That window is made the program's active one first, as the window
//   manager makes it a moment later: its control gets the keys as it would
//   then (a box selects its text as the keys arrive), and the key, its
//   shortcuts included, reaches that control.
// - An accent typed with a dead key goes on the letter typed after it there,
//   as the door hands the key on (Accents.h).
// A list or menu open in a box keeps the keys the box is given, as the
// toolkit hands them on there.
namespace KeyRouting {

// Sends the key on to that window.
void route(WindowSystemEvent& key);

}  // namespace KeyRouting

}  // namespace app
