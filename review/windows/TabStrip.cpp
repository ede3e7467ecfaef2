#include "review/windows/TabStrip.h"

#include <QShortcut>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>

QRect TabStrip::clientArea() const {
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
}

void TabStrip::takePageKeysIn(QWidget* window) {
    // Ctrl+Shift+Tab also comes as Ctrl+Shift+Backtab; the shortcut takes both.
    const std::pair<QKeySequence, int> keys[2] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1}};
    for (const auto& [sequence, step] : keys) {
        auto* shortcut = new QShortcut(sequence, window);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] { turnPage(step); });
    }
}

void TabStrip::turnPage(int step) {
    if (count() < 2) return;
    setCurrentIndex((currentIndex() + step + count()) % count());
}
