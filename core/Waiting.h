#pragma once

namespace app {

// Waits the given number of seconds while every window stays alive: pending
// events (clicks, timers, painting) run during the wait, so a handler that calls
// this must expect other handlers to have run when it returns and must check its
// own flags and window pointers (QPointer) afterwards. Measured on a monotonic
// clock. Zero or less returns at once. Once the program is ending no event
// runs: the time is slept.
void WaitSeconds(float seconds);

}  // namespace app
