#pragma once

#include "tests/support/PersonClick.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

// Runs steps on the modal window of the given name once start-up or a command
// shows it, and notes that it was shown.
class ModalWatch {
public:
    ModalWatch(const char* name, std::function<void(QWidget*)> steps) : name_(name), steps_(std::move(steps)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != QLatin1String(name_)) return;
            timer_.stop();
            ++shown;
            steps_(modal);
            // Steps that failed (a button out of reach, say) may leave the
            // window open: it is closed, so the failing test ends.
            if (::testing::Test::HasFailure() && modal->isVisible()) modal->close();
        });
        timer_.start();
    }
    int shown = 0;

private:
    const char* name_;
    std::function<void(QWidget*)> steps_;
    QTimer timer_;
};

// A refused press fails the test there (the watch then closes the window).
inline void clickButton(QWidget* window, const char* name) {
    ASSERT_TRUE(testing_support::clickAsPerson(window->findChild<QPushButton*>(name)));
}
