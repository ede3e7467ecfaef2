/*
 * Checks sorting a range of numbers, waiting while events go on, and the temporary folder. The
 * waiting tests set up timers first, call WaitSeconds and then judge the time that passed and
 * which timers fired. They need a running application object, and the window test needs one that
 * supports widgets.
 */
#include "core/Sorting.h"
#include "core/TempFolder.h"
#include "core/Waiting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <ctime>
#include <random>
#include <vector>

using app::QuickSortLongs;

TEST(QuickSortLongs, SortsOnlyTheGivenRange) {
    std::vector<std::int32_t> v = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    // Both bounds are indexes and both are included: positions 2 to 6 hold 7, 6, 5, 4, 3 and are
    // turned round, while the two values on either side stay.
    QuickSortLongs(v, 2, 6);
    EXPECT_EQ(v, (std::vector<std::int32_t>{9, 8, 3, 4, 5, 6, 7, 2, 1}));
}

TEST(QuickSortLongs, ElevenValuesPutTheMedianInTheMiddle) {
    std::vector<std::int32_t> v = {5, 9, 1, 7, 3, 3, 10, -4, 8, 2, 6};
    QuickSortLongs(v, 0, 10);
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    // In order the values are -4, 1, 2, 3, 3, 5, 6, 7, 8, 9, 10, so the sixth, at index 5, is 5.
    EXPECT_EQ(v[5], 5);
}

TEST(QuickSortLongs, DegenerateRangesLeaveTheArrayAlone) {
    const std::vector<std::int32_t> original = {3, 1, 2};
    // For three values the last valid index is 2. A range that reaches outside is ignored as a
    // whole, not cut to fit: cutting -1..2 to 0..2 would have sorted the array.
    const struct { int first, last; } cases[] = {{1, 1}, {2, 0}, {-1, 2}, {0, 3}};
    for (auto c : cases) {
        auto v = original;
        QuickSortLongs(v, c.first, c.last);
        EXPECT_EQ(v, original) << c.first << ".." << c.last;
    }
}

TEST(QuickSortLongs, RandomAndAdversarialInputs) {
    // The fixed seed gives the same numbers in every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int n : {2, 3, 17, 400, 10000}) {
        std::vector<std::int32_t> v(n);
        // The cast comes before the subtraction because rng() is unsigned, and 0 - 25 would wrap
        // round to a huge number.
        for (auto& x : v) x = static_cast<std::int32_t>(rng() % 50) - 25;  // many equal values
        auto expected = v;
        std::sort(expected.begin(), expected.end());
        QuickSortLongs(v, 0, n - 1);
        EXPECT_EQ(v, expected) << n;
    }
    // On such input a quicksort that takes the first or last value as pivot needs quadratic time
    // and may recurse about 100000 levels deep.
    std::vector<std::int32_t> descending(100000);
    for (int i = 0; i < 100000; ++i) descending[i] = 100000 - i;
    QuickSortLongs(descending, 0, 99999);
    EXPECT_TRUE(std::is_sorted(descending.begin(), descending.end()));
}

TEST(WaitSeconds, LetsTimersFireAndLastsTheWholeTime) {
    int fired = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++fired; });
    timer.start(20);
    QElapsedTimer clock;
    clock.start();
    app::WaitSeconds(0.3f);
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(elapsed, 300);
    EXPECT_LT(elapsed, 1500);
    // A 20 ms timer could fire up to 15 times in 300 ms; asking for five leaves room for a busy
    // machine.
    EXPECT_GE(fired, 5);
}

TEST(WaitSeconds, ZeroOrLessReturnsAtOnce) {
    bool eventRan = false;
    QObject pending;  // takes the timer along when the test ends
    // A zero timer fires on the first pass of an event loop, so the flag would reveal even one
    // pass.
    QTimer::singleShot(0, &pending, [&] { eventRan = true; });
    QElapsedTimer clock;
    clock.start();
    app::WaitSeconds(0.0f);
    app::WaitSeconds(-3.0f);
    EXPECT_FALSE(eventRan) << "no wait, not even one pass of the event loop";
    EXPECT_LT(clock.elapsed(), 1000) << "far from the three seconds";
}

TEST(WaitSeconds, AWindowClosedDuringTheWaitIsSeenAsGone) {
    QPointer<QWidget> window = new QWidget;
    // With this attribute close() only schedules the deletion, and the event loop inside the wait
    // carries it out. Code that keeps a window across a wait therefore needs a QPointer, which
    // turns null by itself.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    QTimer::singleShot(30, window, [w = window.data()] { w->close(); });
    app::WaitSeconds(0.2f);
    EXPECT_TRUE(window.isNull());
}

namespace {
// Processor time of the whole process, which hardly grows while it sleeps; comparing it with the
// clock tells sleeping from spinning.
qint64 processorMs() {
    timespec used {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
}
}  // namespace

// Once the program is ending every event loop returns at once: the wait still
// lasts its time, runs no event, and sleeps rather than spins.
TEST(WaitSeconds, WhileTheProgramEndsTheTimeIsSleptWithoutEvents) {
    int fired = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++fired; });
    timer.start(20);
    qint64 elapsed = 0, busy = 0;
    // The -1 makes sure that the 0 expected below was set by the lambda and is not just the
    // starting value.
    int firedDuringWait = -1;
    QTimer::singleShot(0, [&] {
        // exit() only marks the loop as ending, and the lambda runs on, so the wait below takes
        // place while the program ends.
        QCoreApplication::exit(0);
        const qint64 before = processorMs();
        QElapsedTimer clock;
        clock.start();
        app::WaitSeconds(0.3f);
        elapsed = clock.elapsed();
        busy = processorMs() - before;
        firedDuringWait = fired;
    });
    QCoreApplication::exec();  // the program's loop, left at once
    EXPECT_GE(elapsed, 300);
    EXPECT_LT(busy, 150) << "the time was spun";
    EXPECT_EQ(firedDuringWait, 0);
}

TEST(GetTempFolder, EndsWithASlashAndExists) {
    const QString folder = app::GetTempFolder();
    ASSERT_FALSE(folder.isEmpty());
    // Thanks to the closing slash a file name can be appended directly.
    EXPECT_TRUE(folder.endsWith('/'));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}
