#pragma once

namespace app {

// A key the window system sent to a window of the program's that is gone by
// the time the program reads the key (a question answered with its letter,
// whose box the program destroys at once, while the keys typed with the
// answer are still on their way) would be dropped by the toolkit, which
// knows no such window. It is taken as a key for the window the person sees
// with the keys instead (ActiveWindow::shownFor), and from there it goes on
// through the door as any key does: keys are never lost.
namespace KeysForAGoneWindow {

// Once for the run, on X; off X nothing.
void install();

}  // namespace KeysForAGoneWindow

}  // namespace app
