#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace touchui {

// Where a touch pop-up stands beside the control it serves, in screen pixels.
// The pop-up goes below the control with a gap (above it when it would run past
// the bottom of the screen) and is always kept whole on the screen.

// The on-screen keyboard: centred across the screen.
QPoint KeyboardPosition(const QRect& screen, const QRect& control, const QSize& popup);

// The up-down and date pop-ups: at the control's left edge moved right by
// `leftOffset`, or left of the control when they would run past the right edge.
QPoint BesidePosition(const QRect& screen, const QRect& control, const QSize& popup, int leftOffset);

// The gap between a pop-up and its control: 120 twips.
int PopupGap();

}  // namespace touchui
