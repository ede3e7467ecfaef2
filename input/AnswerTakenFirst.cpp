#include "input/AnswerTakenFirst.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtCore/private/qthread_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <QtWidgets/private/qdialog_p.h>
#include <QtWidgets/private/qmenu_p.h>

#include <memory>
#include <optional>
#include <vector>

namespace app::AnswerTakenFirst {

namespace {

using Events = QWindowSystemInterfacePrivate;

// The input that came after a box's loop was told to end, and what tells
// that the code that asked has taken the answer.
struct Hold {
    std::vector<std::unique_ptr<WindowSystemEvent>> events;  // in the order they came
    QPointer<QEventLoop> box;                                // the loop told to end
    int callerScope = 0;  // how deep in handlers the code that asked runs
    bool enclosed = false;  // a loop runs below the box's, for that code to return to
    QList<QPointer<QWindow>> boxesBefore;  // the boxes that stood as the answer came
    QPointer<QWidget> menuBefore;
};

std::optional<Hold>& hold() {
    static std::optional<Hold> theHold;
    return theHold;
}

QThreadData& guiThread() { return *QThreadData::get2(qApp->thread()); }

QEventLoop* innermostLoop() {
    const QStack<QEventLoop*>& loops = guiThread().eventLoops;
    return loops.isEmpty() ? nullptr : loops.top();
}

// The loop is a box's own, one a dialog or a menu runs until it is answered:
// not one the program waits in for a while (WaitSeconds), whose input, a
// Cancel among it, goes on as it comes.
bool aBoxsLoop(const QEventLoop* loop) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(window);
            dialog && static_cast<QDialogPrivate*>(QObjectPrivate::get(dialog))->eventLoop == loop)
            return true;
        if (auto* menu = qobject_cast<QMenu*>(window);
            menu && static_cast<QMenuPrivate*>(QObjectPrivate::get(menu))->eventLoop == loop)
            return true;
    }
    return false;
}

QList<QPointer<QWindow>> boxesStanding() {
    QList<QPointer<QWindow>> boxes;
    for (QWindow* box : std::as_const(QGuiApplicationPrivate::instance()->modalWindowList))
        if (box->isVisible()) boxes.append(box);
    return boxes;
}

// The code that asked opened a box or a menu of its own: the keys are the person's answer to it.
bool anotherBoxShows(const Hold& h) {
    QWindow* box = QGuiApplication::modalWindow();
    if (box && box->isVisible() && !h.boxesBefore.contains(box)) return true;
    QWidget* menu = QApplication::activePopupWidget();
    return menu && menu != h.menuBefore;
}

// Called where no handler of the loop running now is on the way: the depth in
// handlers is the one that loop was started at.
bool callerDone(const Hold& h) {
    if (anotherBoxShows(h)) return true;
    if (h.box && guiThread().eventLoops.contains(h.box)) return false;
    return !h.enclosed || guiThread().scopeLevel < h.callerScope;
}

void goOn() {
    Hold done = std::move(*hold());
    hold().reset();
    for (auto it = done.events.crbegin(); it != done.events.crend(); ++it) WindowSystemInput::putBackFirst(**it);
}

void goOnWhenDone() {
    if (hold() && callerDone(*hold())) goOn();
}

void start(std::unique_ptr<WindowSystemEvent> first, QEventLoop* box) {
    Hold h;
    h.box = box;
    h.callerScope = guiThread().scopeLevel;
    h.enclosed = guiThread().eventLoops.size() > 1;
    h.boxesBefore = boxesStanding();
    h.menuBefore = QApplication::activePopupWidget();
    h.events.push_back(std::move(first));
    hold() = std::move(h);
}

}  // namespace

void install() {
    static const bool installed = [] {
        // The loop the code that asked returns to looks for input once it has
        // run what it had, before it sleeps; a loop that does not sleep
        // (processEvents) says it is awake.
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(qApp->thread());
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, goOnWhenDone);
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, qApp, goOnWhenDone);
        return true;
    }();
    Q_UNUSED(installed);
}

bool holds(const WindowSystemEvent& e) {
    QEventLoop* innermost = innermostLoop();
    if (!hold() && (!innermost || innermost->isRunning() || !aBoxsLoop(innermost))) return false;
    std::unique_ptr<WindowSystemEvent> input(WindowSystemInput::copyOf(e));
    const bool waits = input != nullptr;
    if (!hold()) {
        if (waits) start(std::move(input), innermost);
        return waits;
    }
    if (waits) hold()->events.push_back(std::move(input));
    goOnWhenDone();
    return waits;
}

}  // namespace app::AnswerTakenFirst
