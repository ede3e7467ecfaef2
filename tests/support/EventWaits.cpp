#include "tests/support/EventWaits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>

namespace testing_support {

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds guard) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= guard.count()) return false;
        // Sleeps until an event comes, but looks again after a few ms: the
        // condition may turn without an event of this thread (another thread's
        // work, a file another process writes).
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(5);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool waitWithoutEvents(const std::function<bool()>& done, std::chrono::milliseconds guard) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= guard.count()) return false;
        QThread::msleep(1);
    }
    return true;
}

OnceDuringWaits::OnceDuringWaits(std::function<bool()> act) {
    QObject::connect(&poll_, &QTimer::timeout, [this, act = std::move(act)] {
        if (done_ || !act()) return;
        done_ = true;
        poll_.stop();
    });
    poll_.start(1);
}

void letTimersDueWithin(int ms) {
    bool fired = false;
    QObject scope;  // takes the timer along should the wait give up
    QTimer::singleShot(ms, Qt::PreciseTimer, &scope, [&fired] { fired = true; });
    waitUntil([&fired] { return fired; });
}

ProgramRun runToEnd(const QString& program, const QStringList& arguments, std::chrono::milliseconds guard) {
    QProcess process;
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForFinished(static_cast<int>(guard.count()))) {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
        return run;
    }
    run.finished = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    run.output = process.readAllStandardOutput();
    return run;
}

}  // namespace testing_support
