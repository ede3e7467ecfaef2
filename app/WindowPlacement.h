#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

namespace app {

struct AppContext;

// A window's place in twips and its state: 0 normal, 1 minimised, 2 maximised.
struct Placement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int state = 0;
    bool operator==(const Placement&) const = default;
};

// The stored texts of "Preferences.ini" [Main] Width, Height, Left, Top and
// WindowState, each as read with its default.
struct StoredPlacement {
    QString width, height, left, top, state;
};

// The place a window takes from its stored values on a screen of the given size
// in twips: a size that is not above 0 or wider (higher) than the screen is the
// screen's; an edge that would put the window off the screen is 0; a state
// outside 0..2 is 0. The window always lands on the screen.
Placement PlaceWindow(const StoredPlacement& stored, QSize screenTwips);

// The window's own area for an outer place (frame included) in pixels, with
// the frame the window system draws around it: the whole frame stays where
// the stored place puts it, title bar included. A frame that would leave
// nothing of the window inside the outer place is no frame.
QRect InnerGeometry(const QRect& outer, const QMargins& frame);

// The primary screen's whole size in twips.
QSize ScreenSizeTwips();

// Places the window from the per-user settings of ctx (screen size as the default
// size). The stored size is the outer size, frame included: the window's own
// area is made smaller by the frame the window manager says it will draw, or,
// when it does not say, once the window is shown and framed. Gives the
// placement restored.
Placement RestoreWindowPlacement(const AppContext& ctx, QWidget* window);
// Stores the window's state always, and its edges and size only in the normal
// state, so that a maximised or minimised window returns to its last normal bounds.
// A window that is not shown (start-up ended before it was) was never placed
// in this run: `restored`, the placement restored at start, is stored again
// as it was restored.
void SaveWindowPlacement(const AppContext& ctx, const QWidget* window, const std::optional<Placement>& restored);

// The state number of a window: 0 normal, 1 minimised, 2 maximised.
int WindowStateNumber(Qt::WindowStates states);

}  // namespace app
