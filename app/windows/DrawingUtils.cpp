#include "app/windows/DrawingUtils.h"

#include "app/core/FormRegistry.h"

#include <QWidget>

namespace app {

void SetTopMost(QWidget* window) {
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return;
    // Changing window flags re-creates the native window and hides it; put it
    // back where it was and show it again when it was showing.
    const bool wasVisible = window->isVisible();
    const QRect where = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->setGeometry(where);
    if (wasVisible) window->show();
}

bool IsFormLoaded(const QString& formName) {
    return forms().IsFormLoaded(formName);
}

}  // namespace app
