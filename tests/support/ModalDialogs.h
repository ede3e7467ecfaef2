#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace testing_support {

// Runs `act` on the first visible top-level window of type T once one shows up
// (a modal dialog opened by the code under test), polling every few ms. It
// stops with the test that asked for it: a test that ended early (a refused
// press) leaves no act behind on the locals it captured, to run in the next.
template <typename T>
void whenShown(std::function<void(T&)> act, int triesLeft = 400,
               const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
    QTimer::singleShot(5, [act, triesLeft, test] {
        if (::testing::UnitTest::GetInstance()->current_test_info() != test) return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return act(*t);
        if (triesLeft > 0) whenShown<T>(act, triesLeft - 1, test);
    });
}

}  // namespace testing_support
