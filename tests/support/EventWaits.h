#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>

namespace testing_support {

// How long a test waits for what it expects before it takes the code under test
// for hung. Far beyond what any step takes on a busy machine, so it only stops
// a hang and never decides a verdict.
inline constexpr std::chrono::milliseconds kHangGuard = std::chrono::minutes(2);

// Room no stall of a busy machine fills: two things that must happen apart
// (replies that must not run together) are given this long between them.
inline constexpr int kBeyondAnyStallMs = 1500;

// Lets events run until done() holds: true then, false when it still does not
// after the guard.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds guard = kHangGuard);

// Waits, running no event, until done() holds: true then, false after the guard.
bool waitWithoutEvents(const std::function<bool()>& done, std::chrono::milliseconds guard = kHangGuard);

// Lets events run until a timer of `ms` milliseconds, started now, has fired.
// Timers fire in the order they fall due, however late, so a check after it
// sees whatever a timer of the code under test due by then has done: the wait
// a check that something does NOT happen needs.
void letTimersDueWithin(int ms);

// Calls act every millisecond or so while events run, the nested loops of the
// code under test included, until it gives true: what a person or the
// instrument does during a wait, at the moment the state it needs has come.
// Also notes that a passing state was seen, with act a look at it.
class OnceDuringWaits {
public:
    explicit OnceDuringWaits(std::function<bool()> act);
    bool done() const { return done_; }

private:
    QTimer poll_;
    bool done_ = false;
};

// What a program run to its end gave.
struct ProgramRun {
    bool finished = false;  // ended by itself with exit status 0
    QByteArray output;      // its standard output
};

// Runs the program to its end, however long a busy machine makes it take; one
// still running after the guard is taken for hung and killed.
ProgramRun runToEnd(const QString& program, const QStringList& arguments,
                    std::chrono::milliseconds guard = kHangGuard);

}  // namespace testing_support
