#include "input/ActiveWindow.h"

#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QWindow>

#include "input/InputSteps.h"

namespace app::ActiveWindow {

namespace {

// The windows that were active, the last one last.
QList<QPointer<QWindow>>& history() {
    static QList<QPointer<QWindow>> windows;
    return windows;
}

QWindow* lastShownBefore(const QWindow* gone) {
    for (auto it = history().crbegin(); it != history().crend(); ++it)
        if (*it != gone && isShown(*it)) return *it;
    return nullptr;
}

// Where the keys go back to once that window is gone.
QWindow* afterGone(const QWindow* gone) {
    QWindow* from = gone ? gone->transientParent() : nullptr;
    while (from && !isShown(from)) from = from->transientParent();
    return from ? from : lastShownBefore(gone);
}

}  // namespace

void install() {
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, noteActivated);
}

void noteActivated(QWindow* window) {
    if (!window) return;
    history().removeAll(window);
    history().removeAll(nullptr);
    history().append(window);
}

bool isShown(const QWindow* window) { return window && window->isVisible(); }

// Every box of the program is application-modal: the one shown last keeps the
// keys from every window but itself and the windows opened over it. A box
// modal to its own window alone keeps them only from that window and the
// windows it was opened over.
QWindow* boxInFrontOf(QWindow* window) {
    QWindow* box = QGuiApplication::modalWindow();
    if (!window || !box || box == window || box->isAncestorOf(window, QWindow::IncludeTransients)) return nullptr;
    if (box->modality() != Qt::WindowModal) return box;
    for (QWindow* from = window; from; from = from->parent(QWindow::IncludeTransients))
        if (from->isAncestorOf(box, QWindow::IncludeTransients)) return box;
    return nullptr;
}

QWindow* shownFor(QWindow* meant) {
    QWindow* active = QGuiApplication::focusWindow();
    QWindow* to = isShown(meant) ? meant : isShown(active) ? active : afterGone(meant);
    QWindow* box = boxInFrontOf(to);
    return box ? box : to;
}

void activate(QWindow* window) {
    if (!isShown(window) || QGuiApplication::focusWindow() == window) return;
    WindowSystemInput::activateNow(window);
    noteActivated(window);
}

}  // namespace app::ActiveWindow
