#pragma once

#include <QString>

#include <optional>

namespace app {

class Prompts;
class SingleInstance;

// The program's entry: keeps the program to one instance per user, creates the
// data folders, shows the splash and loads the main window, then runs the event
// loop and returns the process exit code.
int Main(int argc, char** argv);

// The start's step into this user's data folder (made by then, where it can
// be): becomes the running instance there. Gives the status the program ends
// with when it does not go on: 0 when another instance runs (it was asked to
// come to the front), 1 when the folder cannot be used (a message box named
// the folder and the reason).
std::optional<int> BecomeRunningInstance(SingleInstance& instance, const QString& userFolder, Prompts& prompts);

// The start's step into the shared data folder: one this user cannot use (it
// cannot be made, it is on a read-only file system, this user may not write
// in it) is named with the reason, and this user's own folder, usable since
// the instance took its place there, becomes the shared folder of the run.
void UseWritableDataFolders(Prompts& prompts);

}  // namespace app
