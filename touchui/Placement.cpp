/*
 * Works out where a pop-up goes on the screen. The two public functions each choose a left edge in
 * their own way, share `topBeside` for the top edge and limit both edges with `keepInside`.
 * Nothing is remembered between calls.
 */
#include "touchui/Placement.h"

#include "core/Twips.h"

#include <algorithm>

namespace touchui {

namespace {

// In an area from 0 to 1000, a length of 300 and a start of 800 give 700. A pop-up longer than the
// area starts at the area's start and overruns its far end, because the outer max wins.
int keepInside(int start, int length, int areaStart, int areaLength) {
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

// Below the control, or above it when the bottom of the screen is in the way.
int topBeside(const QRect& screen, const QRect& control, int height) {
    const int below = control.y() + control.height() + PopupGap();
    const int top = below + height > screen.y() + screen.height() ? control.y() - PopupGap() - height : below;
    return keepInside(top, height, screen.y(), screen.height());
}

}  // namespace

int PopupGap() { return app::TwipsToPixels(120); }

QPoint KeyboardPosition(const QRect& screen, const QRect& control, const QSize& popup) {
    const int left = screen.x() + (screen.width() - popup.width()) / 2;
    return {keepInside(left, popup.width(), screen.x(), screen.width()),
            topBeside(screen, control, popup.height())};
}

QPoint BesidePosition(const QRect& screen, const QRect& control, const QSize& popup, int leftOffset) {
    int left = control.x() + leftOffset;
    if (left + popup.width() > screen.x() + screen.width()) left = control.x() - PopupGap() - popup.width();
    return {keepInside(left, popup.width(), screen.x(), screen.width()),
            topBeside(screen, control, popup.height())};
}

}  // namespace touchui
