#include "tests/support/PersonClick.h"

#include "tests/support/UnansweredWindowGuard.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace testing_support {

namespace {

QString describe(const QWidget* w) {
    if (!w) return QStringLiteral("nothing");
    const QString name = w->objectName().isEmpty() ? QStringLiteral("(no name)") : w->objectName();
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(w->metaObject()->className()), name);
}

QString rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A window other than the active modal one, and not one it owns, takes no clicks.
bool blockedByModal(const QWidget* window) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return false;
    for (const QWidget* w = window; w; w = w->parentWidget())
        if (w == modal) return false;
    return true;
}

// The widget a click at the control's point lands on, as the window finds it.
QWidget* widgetAt(const QWidget* control, QPoint at) {
    QWidget* window = control->window();
    const QPoint inWindow = control->mapTo(window, at);
    QWidget* hit = window->childAt(inWindow);
    return hit ? hit : window;
}

// A click on a window that is not the active one makes it active first, so the
// control the click focuses has the keyboard focus, as on a person's screen.
// At once, without running pending events: a test may have queued steps to run
// only once the click has done its work.
void activateWindowOf(QWidget* control) {
    QWidget* window = control->window();
    if (!window->isActiveWindow()) QApplication::setActiveWindow(window);
}

}  // namespace

QString outOfReach(const QWidget* control, QPoint at) {
    if (!control) return QStringLiteral("there is no such control");
    if (!control->isVisible()) return QStringLiteral("it is not shown");
    if (control->visibleRegion().isEmpty()) return QStringLiteral("no part of it shows");
    const QWidget* window = control->window();
    const QRect inWindow(control->mapTo(window, QPoint(0, 0)), control->size());
    if (!window->rect().contains(inWindow))
        return QStringLiteral("it lies at %1, outside its window %2 (%3)")
            .arg(rectText(inWindow), describe(window), rectText(window->rect()));
    if (!control->rect().contains(at))
        return QStringLiteral("the point %1,%2 is not on it").arg(at.x()).arg(at.y());
    if (blockedByModal(window))
        return QStringLiteral("its window is blocked by the modal %1").arg(describe(QApplication::activeModalWidget()));
    const QWidget* hit = widgetAt(control, at);
    if (hit != control && !control->isAncestorOf(hit))
        return QStringLiteral("%1 covers it at %2,%3").arg(describe(hit)).arg(at.x()).arg(at.y());
    return {};
}

QString outOfReach(const QWidget* control) {
    return outOfReach(control, control ? control->rect().center() : QPoint());
}

bool clickAsPerson(QWidget* control, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    const QString reason = outOfReach(control, at);
    if (!reason.isEmpty()) {
        ADD_FAILURE() << "a person cannot press " << describe(control).toStdString() << ": "
                      << reason.toStdString();
        return false;
    }
    activateWindowOf(control);
    QWidget* hit = widgetAt(control, at);
    const UnansweredWindowGuard guard(QStringLiteral("the click on %1").arg(describe(control)));
    QTest::mouseClick(hit, button, modifiers, hit->mapFrom(control->window(), control->mapTo(control->window(), at)));
    return true;
}

bool clickAsPerson(QWidget* control, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    return clickAsPerson(control, control ? control->rect().center() : QPoint(), button, modifiers);
}

bool clickTab(QTabBar* tabs, int index) {
    if (!tabs || index < 0 || index >= tabs->count()) {
        ADD_FAILURE() << "there is no tab " << index << " on " << describe(tabs).toStdString();
        return false;
    }
    return clickAsPerson(tabs, tabs->tabRect(index).center());
}

}  // namespace testing_support
