/*
 * Runs an instrument simulator in a thread with its own event loop, so it can reply while the
 * test's thread is blocked. Other threads reach the simulator only through blocking queued calls,
 * which run in its thread.
 */
#include "tests/support/SimulatorThread.h"

namespace testing_support {

SimulatorThread::SimulatorThread(std::function<void(InstrumentSimulator&)> script) : script_(std::move(script)) {
    std::future<QString> path = ready_.get_future();
    start();
    // Waits until the script has run and the simulator has reported its path, which is empty if it
    // did not open.
    devicePath_ = path.get();
}

SimulatorThread::~SimulatorThread() { stop(); }

QList<QByteArray> SimulatorThread::stop() {
    if (isRunning()) {
        // Catches up before the loop quits, so that the final command list, copied at the end of
        // run(), includes what that reads. A second stop returns the same list.
        if (sim_) QMetaObject::invokeMethod(sim_, [this] { sim_->catchUp(); }, Qt::BlockingQueuedConnection);
        quit();
        wait();
    }
    return commands_;
}

QList<QByteArray> SimulatorThread::commandsSoFar() {
    QList<QByteArray> commands;
    if (isRunning() && sim_)
        QMetaObject::invokeMethod(
            sim_,
            [this, &commands] {
                sim_->catchUp();
                commands = sim_->commands();
            },
            Qt::BlockingQueuedConnection);
    return commands;
}

void SimulatorThread::onInstrument(const std::function<void(InstrumentSimulator&)>& work) {
    if (isRunning() && sim_) QMetaObject::invokeMethod(sim_, [this, &work] { work(*sim_); }, Qt::BlockingQueuedConnection);
}

void SimulatorThread::run() {
    InstrumentSimulator sim;
    sim_ = &sim;
    if (script_) script_(sim);
    ready_.set_value(sim.isOpen() ? sim.devicePath() : QString());
    exec();
    commands_ = sim.commands();
    sim_ = nullptr;
}

}  // namespace testing_support
