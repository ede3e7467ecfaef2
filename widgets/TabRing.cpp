#include "widgets/TabRing.h"

#include <QWidget>

namespace app {

namespace {

bool takesTab(const QWidget* ring, const QWidget* w) {
    return ring->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
           w->isEnabled() && w->isVisibleTo(ring);
}

}  // namespace

QWidget* NextInTabRing(const QWidget* ring, const QWidget* from, bool next) {
    const QWidget* start = from && ring->isAncestorOf(from) ? from : ring;
    // The focus chain runs round the whole window, so the walk ends where it began.
    for (QWidget* w = next ? start->nextInFocusChain() : start->previousInFocusChain(); w != start;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain())
        if (takesTab(ring, w)) return w;
    return nullptr;
}

bool KeysHandedOn(const QWidget* from) { return from && (!from->isEnabled() || !from->isVisible()); }

}  // namespace app
