#pragma once

#include "tests/support/EventWaits.h"
#include "tests/support/InstrumentSimulator.h"
#include "instrument/SerialPort.h"

#include <gtest/gtest.h>

namespace testing_support {

// A serial port whose COM3 is the simulator's end of a pseudo-terminal, opened
// at the instrument's line settings.
class SimulatedLink : public ::testing::Test {
protected:
    static constexpr int kPort = 3;

    void SetUp() override {
        ASSERT_TRUE(sim.isOpen());
        port.setCommPort(kPort);
        ASSERT_TRUE(port.setSettings("115200,n,8,1"));
        ASSERT_EQ(port.setPortOpen(true), 0) << sim.devicePath().toStdString();
    }
    void TearDown() override { port.setPortOpen(false); }

    // Lets events run until the port holds the given number of bytes.
    bool awaitInput(int count) {
        testing_support::waitUntil([this, count] {
            const int waiting = port.InBufferCount();
            return waiting < 0 || waiting >= count;
        });
        return port.InBufferCount() >= count;
    }

    InstrumentSimulator sim;
    instrument::SerialPort port{instrument::ComPortMap(
        [this](const QString& key) { return key == QStringLiteral("COM3") ? sim.devicePath() : QString(); })};
};

}  // namespace testing_support
