#include "tests/support/UnansweredWindowGuard.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QWidget>
#include <gtest/gtest.h>

namespace testing_support {

namespace {

// Once the guard has passed, windows that follow a closed one are closed as
// soon as they show.
constexpr int kAfterTheGuardMs = 50;

QString describe(const QWidget* window) {
    QString text = QString::fromLatin1(window->metaObject()->className());
    if (!window->objectName().isEmpty()) text += QStringLiteral(" \"%1\"").arg(window->objectName());
    if (const auto* box = qobject_cast<const QMessageBox*>(window))
        text += QStringLiteral(" saying \"%1\"").arg(box->text());
    else if (!window->windowTitle().isEmpty())
        text += QStringLiteral(" titled \"%1\"").arg(window->windowTitle());
    return text;
}

}  // namespace

UnansweredWindowGuard::UnansweredWindowGuard(QString input, std::chrono::milliseconds guard)
    : input_(std::move(input)), guard_(guard) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { lookForWaitingWindow(); });
    timer_.start(guard);
}

void UnansweredWindowGuard::lookForWaitingWindow() {
    QWidget* waiting = QApplication::activeModalWidget();
    if (waiting) {
        ADD_FAILURE() << input_.toStdString() << " has not come back after " << guard_.count() << " ms: "
                      << describe(waiting).toStdString() << " waits for an answer nobody gives; it is closed";
        if (auto* dialog = qobject_cast<QDialog*>(waiting))
            dialog->done(QDialog::Rejected);
        else
            waiting->close();
    } else if (!toldBusy_) {
        toldBusy_ = true;
        ADD_FAILURE() << input_.toStdString() << " has not come back after " << guard_.count()
                      << " ms, with no window waiting for an answer";
    }
    timer_.start(kAfterTheGuardMs);
}

}  // namespace testing_support
