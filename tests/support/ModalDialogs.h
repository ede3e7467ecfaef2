#pragma once

#include "tests/support/EventWaits.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>

namespace testing_support {

// Runs `act` on the first visible top-level window of type T once one shows up
// (a modal dialog opened by the code under test), looking every few ms for as
// long as the hang guard. It stops with the test that asked for it: a test that
// ended early (a refused press) leaves no act behind on the locals it captured,
// to run in the next.
template <typename T>
void whenShown(std::function<void(T&)> act,
               std::chrono::steady_clock::time_point until = std::chrono::steady_clock::now() + kHangGuard,
               const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
    QTimer::singleShot(5, [act, until, test] {
        if (::testing::UnitTest::GetInstance()->current_test_info() != test) return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return act(*t);
        if (std::chrono::steady_clock::now() < until) whenShown<T>(act, until, test);
    });
}

}  // namespace testing_support
