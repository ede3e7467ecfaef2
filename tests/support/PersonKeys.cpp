#include "tests/support/PersonKeys.h"

#include <QApplication>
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
QWidget* focusNow() {
    for (int round = 0; round < 3; ++round) QApplication::processEvents();
    return QApplication::focusWidget();
}

// The window the window system sends keys to: it hands each key to the
// shortcuts first, then to that window's focus widget, or to the window itself
// when none of its controls holds the keys. A closed popup leaves the
// offscreen platform with no focus window, where a window manager gives the
// keys back to the active window: that one then.
QWindow* keyWindowOrFail(const QString& what) {
    focusNow();
    QWindow* target = QGuiApplication::focusWindow();
    if (!target && QApplication::activeWindow()) target = QApplication::activeWindow()->windowHandle();
    if (!target) ADD_FAILURE() << "no window has the focus to take " << what.toStdString();
    return target;
}

}  // namespace

bool typeAsPerson(const QString& text) {
    for (const QChar ch : text) {
        QWindow* target = keyWindowOrFail(QStringLiteral("\"%1\"").arg(ch));
        if (!target) return false;
        if (ch.unicode() < 0x80)
            QTest::keyClick(target, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QApplication::processEvents();
    }
    return true;
}

bool pressAsPerson(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWindow* target = keyWindowOrFail(QStringLiteral("key %1").arg(int(key), 0, 16));
    if (!target) return false;
    QTest::keyClick(target, key, modifiers);
    QApplication::processEvents();
    return true;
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
