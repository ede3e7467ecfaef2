#include "widgets/AppServices.h"

#include "widgets/DrawingUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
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

bool ShowOnTopNow(QWidget* window, bool centre) {
    const QPointer<QWidget> shown(window);
    if (centre) CentreOnScreen(window);
    window->show();
    SetTopMost(window);
    window->raise();
    // The window system draws a window only once it has mapped it, which it
    // reports later; long work that follows at once would leave it blank.
    // Only the window system's events run meanwhile: the program's timers
    // wait, as they do while the caller works, so that nothing of the
    // program (a poll of the instrument, a fault it finds) runs under a
    // caller that is not back in its event loop.
    QElapsedTimer waited;
    waited.start();
    while (shown && shown->windowHandle() && !shown->windowHandle()->isExposed() && waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers, 20);
    if (!shown) return false;
    shown->repaint();
    QCoreApplication::sendPostedEvents(shown);
    return true;
}

}  // namespace app
