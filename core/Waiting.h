#pragma once

namespace app {

// Waits the given number of seconds while every window stays alive: pending
// events (clicks, timers, painting) run during the wait, so a handler that calls
// this must expect other handlers to have run when it returns and must check its
// own flags and window pointers (QPointer) afterwards. Measured on a monotonic
// clock. Zero or less returns at once. Once the program is ending no event
// runs: the time is slept.
void WaitSeconds(float seconds);

// Lets the events already waiting run once (painting, layouts, timers, what
// the window system asks, such as a close), while the user's clicks and keys
// wait until the caller has finished, so that no command starts in the middle
// of another. As after WaitSeconds, the caller checks its window pointers
// (QPointer) and flags: its window may have been closed meanwhile, and the
// program's database with the main window.
void LetPendingEventsRun();

}  // namespace app
