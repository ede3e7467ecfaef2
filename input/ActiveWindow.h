#pragma once

class QWindow;

namespace app {

// The program's window that has the keys, as the person sees it. The window
// manager hands a box the keys a moment after it shows, and hands them back
// to the window behind a moment after it closes; a box that comes and goes
// within that moment never has them from the window system at all. Keys
// typed meanwhile still belong where the person sees them: in the box while
// it shows, and back in the window it came from once it is gone.
namespace ActiveWindow {

// Notes each window the toolkit makes active from now on, once for the run.
void install();

// Shown on the screen now: neither hidden nor gone.
bool isShown(const QWindow* window);
// The box the program opened in front of the window (a modal dialog or
// message), which takes the keys meant for it.
QWindow* boxInFrontOf(QWindow* window);
// The window the person sees with the keys meant for that window: the window
// itself while it shows, else the program's active window, else where the
// keys went back to once it was gone (the window it was opened over, or the
// one that one was opened over, when that is gone too; else the window that
// was active before it and still shows); the box standing in front of it,
// when one stands there: every box of the program keeps the keys from all
// its other windows. None when no window of the program's shows.
QWindow* shownFor(QWindow* meant);
// The toolkit made the window active, as the window system or the program
// asked (none: the keys went to another program).
void noteActivated(QWindow* window);
// Makes the window the program's active one at once, its control with the
// keys as it would have them from the window manager, who does the same on
// its own a moment later (or already has); noted as activated. The window's
// handlers run meanwhile.
void activate(QWindow* window);

}  // namespace ActiveWindow

}  // namespace app
