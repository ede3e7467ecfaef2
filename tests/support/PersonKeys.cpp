#include "tests/support/PersonKeys.h"

#include "tests/support/EventWaits.h"
#include "tests/support/UnansweredWindowGuard.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace testing_support {

namespace {

// A person presses a key once the screen has caught up: work a click left
// queued (the select-all a text box does as it takes the focus) has run, and a
// window just shown has become the active one with its first control focused.
// Work queued by that work runs too: the window system's activation gives the
// focus, which then queues the select-all for the next round of the loop.
// A window closed over a modal one (a message over a message) leaves the
// offscreen platform with no active window at all, where a window manager
// gives the keys to the modal window left on top: that one is activated then.
QWidget* focusNow() {
    for (int round = 0; round < 3; ++round) QApplication::processEvents();
    if (!QGuiApplication::focusWindow() && !QApplication::activeWindow())
        if (QWidget* modal = QApplication::activeModalWidget()) QApplication::setActiveWindow(modal);
    return QApplication::focusWidget();
}

// The window the window system sends keys to once the screen has caught up:
// it hands each key to the shortcuts first, then to that window's focus
// widget, or to the window itself when none of its controls holds the keys.
QWindow* keyWindowOrFail(const QString& what) {
    focusNow();
    QWindow* target = keyWindow();
    if (!target) ADD_FAILURE() << "no window has the focus to take " << what.toStdString();
    return target;
}

QString keyName(Qt::Key key) { return QStringLiteral("key %1").arg(int(key), 0, 16); }

}  // namespace

QWindow* keyWindow() {
    if (QWindow* focused = QGuiApplication::focusWindow()) return focused;
    return QApplication::activeWindow() ? QApplication::activeWindow()->windowHandle() : nullptr;
}

bool typeAsPerson(const QString& text) {
    for (const QChar ch : text) {
        QWindow* target = keyWindowOrFail(QStringLiteral("\"%1\"").arg(ch));
        if (!target) return false;
        const UnansweredWindowGuard guard(QStringLiteral("typing \"%1\"").arg(ch));
        if (ch.unicode() < 0x80)
            QTest::keyClick(target, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QApplication::processEvents();
    }
    return true;
}

bool pressAsPerson(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWindow* target = keyWindowOrFail(keyName(key));
    if (!target) return false;
    const UnansweredWindowGuard guard(QStringLiteral("the press of ") + keyName(key));
    QTest::keyClick(target, key, modifiers);
    QApplication::processEvents();
    return true;
}

bool pressAsPersonIn(const QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    const QPointer<const QWidget> shown(window);
    const auto gone = [&shown] { return shown.isNull() || !shown->isVisible(); };
    const bool hasKeys = waitUntil([&] {
        focusNow();
        return gone() || keyWindow() == shown->windowHandle();
    });
    if (gone()) {
        ADD_FAILURE() << "the window for " << keyName(key).toStdString() << " closed before it had the keys";
        return false;
    }
    if (!hasKeys) {
        ADD_FAILURE() << shown->metaObject()->className() << " \"" << shown->objectName().toStdString()
                      << "\" never had the keys for " << keyName(key).toStdString() << "; they are with "
                      << focusedName().toStdString();
        return false;
    }
    return pressAsPerson(key, modifiers);
}

bool tabTo(const QString& name, bool backwards) {
    constexpr int kMostControlsOfAWindow = 60;
    for (int press = 0; press < kMostControlsOfAWindow; ++press) {
        if (focusedName() == name) return true;
        if (!pressAsPerson(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier)) return false;
    }
    ADD_FAILURE() << "Tab never reaches " << name.toStdString() << "; the focus is on " << focusedName().toStdString();
    return false;
}

QString focusedName() {
    const QWidget* w = focusNow();
    if (!w) return QStringLiteral("(nothing)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

}  // namespace testing_support
