#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testing_support {

// Runs `act` on the first visible top-level window of type T once one shows up
// (a modal dialog opened by the code under test), polling every few ms.
template <typename T>
void whenShown(std::function<void(T&)> act, int triesLeft = 400) {
    QTimer::singleShot(5, [act, triesLeft] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return act(*t);
        if (triesLeft > 0) whenShown<T>(act, triesLeft - 1);
    });
}

}  // namespace testing_support
