#pragma once

#include <QRect>
#include <QSize>
#include <vector>

class QMdiArea;

namespace app {

// What the cascade knows of one child window: the size it has when neither
// maximised nor minimised, the size it was made with, and the least size its
// contents need.
struct CascadeWindow {
    QSize normal;
    QSize made;
    QSize need;
};

// The size a window keeps in the cascade: its normal size, or the size it was
// made with when the normal one is too small for its contents; never smaller
// than its contents need, and no larger than the free area unless its
// contents need more.
QSize CascadeSize(const CascadeWindow& window, const QSize& freeArea);

// Places the windows, bottom-most first, each `step` pixels down and right of
// the one before, starting at the free area's top-left corner. A window that
// would run past the area's right or bottom edge gives up what lies beyond
// it, as far as its contents allow; one that cannot starts the cascade again
// at that corner.
std::vector<QRect> CascadePlaces(const QRect& freeArea, const std::vector<CascadeWindow>& windows, int step);

// Arranges the visible child windows of the area cascaded inside `freeArea`
// (viewport coordinates): maximised ones are restored first, minimised ones
// keep their place, the stacking order stays, and each window is offset by
// the depth of its title bar so that every caption stays in view.
void CascadeSubWindows(QMdiArea& area, const QRect& freeArea);

}  // namespace app
