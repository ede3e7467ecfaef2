#include "tests/support/PersonKeys.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace testing_support {

namespace {

// A person's key never comes before the program has handled what came before
// it (a click, the key before): work the click left queued, such as the
// select-all a text box does as it takes the focus, runs first.
QWidget* focusOrFail(const QString& what) {
    QApplication::processEvents();
    QWidget* target = QApplication::focusWidget();
    if (!target) ADD_FAILURE() << "no widget has the focus to take " << what.toStdString();
    return target;
}

}  // namespace

bool typeAsPerson(const QString& text) {
    for (const QChar ch : text) {
        QWidget* target = focusOrFail(QStringLiteral("\"%1\"").arg(ch));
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
    QWidget* target = focusOrFail(QStringLiteral("key %1").arg(int(key), 0, 16));
    if (!target) return false;
    QTest::keyClick(target, key, modifiers);
    QApplication::processEvents();
    return true;
}

QString focusedName() {
    const QWidget* w = QApplication::focusWidget();
    if (!w) return QStringLiteral("(nothing)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

}  // namespace testing_support
