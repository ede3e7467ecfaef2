#pragma once

#include "tests/support/InstrumentSimulator.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QThread>
#include <functional>
#include <future>

namespace testing_support {

// An instrument simulator on a thread of its own, for code that waits on the
// port without letting window events run (the start-up handshake): the
// simulator answers from its own event loop meanwhile. The script sets up its
// answers on that thread before anything is written to it.
class SimulatorThread : public QThread {
public:
    explicit SimulatorThread(std::function<void(InstrumentSimulator&)> script);
    ~SimulatorThread() override;

    QString devicePath() const { return devicePath_; }
    // Waits until every command written so far has come in, stops the
    // simulator and gives the commands it received, in order, without carriage
    // returns.
    QList<QByteArray> stop();
    // The commands received so far, once every command written so far has
    // come in, without stopping the simulator.
    QList<QByteArray> commandsSoFar();
    // Runs the work on the simulator's thread and waits for it: a reply held
    // or let go while the program waits, say.
    void onInstrument(const std::function<void(InstrumentSimulator&)>& work);

private:
    void run() override;

    std::function<void(InstrumentSimulator&)> script_;
    std::promise<QString> ready_;
    InstrumentSimulator* sim_ = nullptr;  // lives on the thread while it runs
    QString devicePath_;
    QList<QByteArray> commands_;
};

}  // namespace testing_support
