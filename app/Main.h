#pragma once

namespace app {

// The program's entry: keeps the program to one instance per user, creates the
// data folders, shows the splash and loads the main window, then runs the event
// loop and returns the process exit code.
int Main(int argc, char** argv);

}  // namespace app
