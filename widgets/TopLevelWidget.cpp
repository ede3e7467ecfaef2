/*
 * Finds a widget by its native window.
 */
#include "widgets/TopLevelWidget.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace app {

QWidget* TopLevelWidgetOf(const QWindow& window) {
    // A widget without a native window yet has a null handle and never matches.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == &window) return top;
    return nullptr;
}

}  // namespace app
