#include "widgets/AppServices.h"

#include "widgets/DrawingUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWindow>

namespace app {

namespace {

// The next child to close: the active one, else the most recently active one
// not tried yet. currentSubWindow() stays set while another top-level window
// (the splash, a dialog just closed) is active, where activeSubWindow() is null.
QMdiSubWindow* nextChild(QMdiArea* area, const QList<QMdiSubWindow*>& tried) {
    const QList<QMdiSubWindow*> children = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    QMdiSubWindow* current = area->currentSubWindow();
    if (current && children.contains(current) && !tried.contains(current)) return current;
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (!tried.contains(*it)) return *it;
    return nullptr;
}

}  // namespace

bool UnloadAllChildForms(QMdiArea* area) {
    if (!area) return true;
    QList<QMdiSubWindow*> tried;
    while (QMdiSubWindow* child = nextChild(area, tried)) {
        tried.append(child);
        if (!child->close()) return false;
    }
    return true;
}

void UnloadOwnWindow(QWidget* window) {
    if (!window) return;
    if (auto* child = qobject_cast<QMdiSubWindow*>(window->parentWidget())) child->close();
    else window->close();
}

void ShowOnTopNow(QWidget* window, bool centre) {
    if (centre) CentreOnScreen(window);
    window->show();
    SetTopMost(window);
    window->raise();
    // The window system draws a window only once it has mapped it, which it
    // reports later; long work that follows at once would leave it blank.
    QElapsedTimer waited;
    waited.start();
    while (window->windowHandle() && !window->windowHandle()->isExposed() && waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    window->repaint();
    QCoreApplication::sendPostedEvents(window);
}

}  // namespace app
