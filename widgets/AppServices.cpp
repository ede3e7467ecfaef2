#include "widgets/AppServices.h"

#include "core/FormRegistry.h"
#include "core/Prompts.h"
#include "core/Twips.h"
#include "widgets/DrawingUtils.h"
#include "widgets/frmMessage.h"
#include "widgets/frmProgressMsg.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

namespace app {

namespace {

QMainWindow* mainWindow() { return forms().find<QMainWindow>(QStringLiteral("frmMain")); }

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

void showOnTopNow(QWidget* window, bool firstShow) {
    if (firstShow) CentreOnScreen(window);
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

template <typename Window>
Window* loadedOrNew(const QString& name) {
    if (auto* window = forms().find<Window>(name)) return window;
    return new Window;
}

template <typename Window>
void unload(const QString& name) {
    if (auto* window = forms().find<Window>(name)) {
        window->close();
        delete window;
    }
}

QLabel* statusPanel(int panel) {
    QMainWindow* main = mainWindow();
    if (!main) return nullptr;
    auto* bar = main->findChild<QStatusBar*>(QStringLiteral("staStatusBar"));
    if (!bar) return nullptr;
    return bar->findChild<QLabel*>(QStringLiteral("Panels(%1)").arg(panel));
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

bool UnloadAllChildForms() {
    QMainWindow* main = mainWindow();
    return UnloadAllChildForms(main ? main->findChild<QMdiArea*>() : nullptr);
}

void SetStatusText(const QString& text, int panel) {
    if (QLabel* label = statusPanel(panel)) label->setText(text);
}

QString StatusText(int panel) {
    const QLabel* label = statusPanel(panel);
    return label ? label->text() : QString();
}

void ShowStatusMessage(const QString& text) {
    const bool firstShow = !forms().IsFormLoaded(QStringLiteral("frmMessage"));
    auto* window = loadedOrNew<frmMessage>(QStringLiteral("frmMessage"));
    QLabel* label = window->label();
    label->setText(text);
    label->adjustSize();
    const int border = window->frameGeometry().width() - window->width();
    window->setFixedWidth(label->width() + border + TwipsToPixels(480));
    showOnTopNow(window, firstShow);
}

void HideStatusMessage() { unload<frmMessage>(QStringLiteral("frmMessage")); }

void ShowProgressMessage(const QString& text) {
    const bool firstShow = !forms().IsFormLoaded(QStringLiteral("frmProgressMsg"));
    auto* window = loadedOrNew<frmProgressMsg>(QStringLiteral("frmProgressMsg"));
    window->setWindowTitle(ApplicationTitle);
    window->label()->setText(text);
    window->label()->adjustSize();
    showOnTopNow(window, firstShow);
}

void HideProgressMessage() { unload<frmProgressMsg>(QStringLiteral("frmProgressMsg")); }

}  // namespace app
