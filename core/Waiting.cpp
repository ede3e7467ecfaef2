#include "core/Waiting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace app {

void WaitSeconds(float seconds) {
    if (!(seconds > 0.0f)) return;
    const qint64 total = static_cast<qint64>(static_cast<double>(seconds) * 1000.0 + 0.5);
    QElapsedTimer clock;
    clock.start();
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(total));
        return;
    }
    // A local event loop sleeps until an event or the deadline arrives, so the
    // wait does not burn the processor; the loop is re-entered until the full
    // time has passed, whatever quit it early.
    while (clock.elapsed() < total) {
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(total - clock.elapsed()), Qt::PreciseTimer, &loop,
                           &QEventLoop::quit);
        if (loop.exec(QEventLoop::AllEvents) < 0) {
            // The program is ending and every event loop returns at once: the
            // rest of the time is slept rather than spun.
            QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, total - clock.elapsed())));
            break;
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, 0);
}

void LetPendingEventsRun() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace app
