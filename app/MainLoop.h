#pragma once

#include <functional>

class frmMain;

namespace app {

// Loads the main window (the second half of start-up), shows it and runs the
// program's events until the program ends: by the user, by start-up after a
// fatal condition, or by the system (SIGTERM or SIGHUP: a logout, a shutdown)
// whatever is open then. `shown` runs once the window is on the screen. Gives
// the process's exit status: 1 when start-up ended the program, else 0.
//
// The system's end leaves every event loop at once, so that no command goes on
// waiting on a dialog or a wait: each modal window is closed as its close box
// closes it (the command that waits on it reads a cancelled dialog), and any
// dialog or wait that a command still starts returns at once. The shutdown
// itself runs only when every command has returned, so none of them finds the
// database closed or its windows gone under it. Start-up's long database work
// (a backup, an upgrade, a recomputation), which lets no event run, reads the
// request itself: it stops within about a second with the file as it was, and
// the program ends with status 0 without preparing the instrument.
int RunMainWindow(frmMain& window, const std::function<void()>& shown = {});

}  // namespace app
