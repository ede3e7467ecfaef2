#pragma once

namespace app {

// The program's entry: sets up the services and the main window, runs the event
// loop and returns the process exit code.
int Main(int argc, char** argv);

}  // namespace app
