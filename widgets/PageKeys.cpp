/*
 * Gives a window two shortcuts that step a tab bar one page forward or back.
 */
#include "widgets/PageKeys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTabBar>

#include <utility>

namespace app {

void TurnPagesWithCtrlTab(QWidget* window, QTabBar* pages) {
    // Ctrl+Shift+Tab also comes as Ctrl+Shift+Backtab; the shortcut takes both.
    const std::pair<QKeySequence, int> keys[2] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1}};
    for (const auto& [sequence, step] : keys) {
        auto* shortcut = new QShortcut(sequence, window);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, pages, [pages, step = step] {
            // Counted at each press, so pages added or removed later are respected.
            const int count = pages->count();
            // Adding count keeps the sum from going negative: with 3 pages, back from 0 gives (0 -
            // 1 + 3) % 3 = 2.
            if (count > 1) pages->setCurrentIndex((pages->currentIndex() + step + count) % count);
        });
    }
}

}  // namespace app
