/*
 * Lays out child windows in a cascade. CascadeSubWindows measures the windows, CascadePlaces turns
 * the measurements into rectangles without touching a widget, and the rectangles are applied by
 * index, so both lists keep one order.
 */
#include "widgets/CascadeLayout.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>

namespace app {

QSize CascadeSize(const CascadeWindow& w, const QSize& freeArea) {
    const bool usable = w.normal.width() >= w.need.width() && w.normal.height() >= w.need.height();
    const QSize size = (usable ? w.normal : w.made).expandedTo(w.need);
    // The need is applied last, so it wins over the free area.
    return size.boundedTo(freeArea).expandedTo(w.need);
}

std::vector<QRect> CascadePlaces(const QRect& freeArea, const std::vector<CascadeWindow>& windows, int step) {
    std::vector<QRect> places;
    int offset = 0;
    for (const CascadeWindow& w : windows) {
        const QSize size = CascadeSize(w, freeArea.size());
        QSize fit = size.boundedTo(freeArea.size() - QSize(offset, offset));
        // With a 400x300 area, step 30, size 350x250 and need 300x200, offset 90 still gives
        // 310x210; offset 120 would leave 280x180, so that window restarts at the corner in full
        // size.
        if (fit.width() < w.need.width() || fit.height() < w.need.height()) {
            offset = 0;
            fit = size;
        }
        places.emplace_back(freeArea.topLeft() + QPoint(offset, offset), fit);
        offset += step;
    }
    return places;
}

namespace {

// How far a window's contents start below its top edge: its title bar and frame.
int captionDepth(const QMdiSubWindow* sub) {
    if (const QWidget* contents = sub->widget()) return contents->geometry().top();
    return sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
}

}  // namespace

void CascadeSubWindows(QMdiArea& area, const QRect& freeArea) {
    std::vector<QMdiSubWindow*> subs;
    for (QMdiSubWindow* sub : area.subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisible() && !sub->isMinimized()) subs.push_back(sub);
    std::vector<CascadeWindow> windows;
    int step = 0;
    for (QMdiSubWindow* sub : subs) {
        // Restored before measuring, or size() would give the maximised size.
        if (sub->isMaximized()) sub->showNormal();
        windows.push_back({sub->size(), sub->sizeHint(), sub->minimumSizeHint().expandedTo(sub->minimumSize())});
        step = std::max(step, captionDepth(sub));
    }
    const std::vector<QRect> places = CascadePlaces(freeArea, windows, step);
    for (size_t i = 0; i < subs.size(); ++i) {
        subs[i]->setGeometry(places[i]);
        // Raising from the bottom-most up ends in the stacking order they started with.
        subs[i]->raise();
    }
}

}  // namespace app
