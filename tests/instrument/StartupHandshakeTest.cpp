/*
 * Runs the start-up handshake against a simulated instrument and checks its result, the commands
 * it sent and their order. runHandshake puts ConnectToDevice on a worker thread, keeps events
 * running on the test's thread so the simulator can answer, and gathers the outcome in a
 * HandshakeRun. Scripts make single steps silent or wrong to show which failures end the sequence
 * and which are passed over. The parsing of the unit code is tested directly, without a port.
 */
#include "instrument/StartupHandshake.h"
#include "tests/support/EventWaits.h"
#include "tests/support/HandshakeWaits.h"
#include "tests/support/InstrumentSimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using instrument::HandshakeTimeouts;
using testing_support::handshakeWaits;
using testing_support::InstrumentSimulator;

namespace {

// The result starts at -1, which no test expects, so a result that was never stored can't pass for
// a real one.
struct HandshakeRun {
    int result = -1;
    bool unitCodeFailed = false;
    QList<QByteArray> commands;
    qint64 elapsedMs = 0;
    bool portLeftOpen = false;
};

// The handshake polls without running events, as it does at start-up, so it
// runs on a thread of its own with a port of its own while this thread lets the
// simulated instrument answer. With `onceOpen`, the port is open before the
// handshake starts, as one the program already held, and onceOpen runs here
// before the first command goes out.
HandshakeRun runHandshake(InstrumentSimulator& sim, const HandshakeTimeouts& timeouts, bool portExists = true,
                          const std::function<void()>& onceOpen = {}) {
    HandshakeRun run;
    const QString path = portExists ? sim.devicePath() : QString();
    // These flags order the two threads: the worker sets opened and finished, this thread sets
    // goOn. The plain members of run are written by the worker and read here only after join.
    std::atomic<bool> opened{false};
    std::atomic<bool> goOn{false};
    std::atomic<bool> finished{false};
    QElapsedTimer clock;
    clock.start();
    bool* failed = &run.unitCodeFailed;
    const std::function<void()> onUnitCodeFailure = [failed] { *failed = true; };
    // Only COM3 leads to the simulator. When portExists is false its path is empty, which makes
    // opening fail.
    const instrument::ComPortMap map([path](const QString& key) { return key == "COM3" ? path : QString(); });
    const bool openFirst = static_cast<bool>(onceOpen);
    std::thread worker([&run, &opened, &goOn, &finished, &timeouts, &onUnitCodeFailure, map, openFirst] {
        instrument::SerialPort port(map);
        port.setCommPort(3);
        port.setSettings("115200,n,8,1");
        if (openFirst) {
            port.setPortOpen(true);
            opened = true;
            // Blocks until goOn is true and returns at once if it already is, so a notify sent
            // before this point isn't lost.
            goOn.wait(false);
        }
        run.result = instrument::ConnectToDevice(port, timeouts, onUnitCodeFailure);
        // Must be read here, since the port is destroyed when the worker's function ends.
        run.portLeftOpen = port.PortOpen();
        finished = true;
    });
    if (openFirst) {
        testing_support::waitUntil([&opened] { return opened.load(); }, std::chrono::hours(1));
        onceOpen();
        goOn = true;
        goOn.notify_one();
    }
    // Waiting has to go on running events: a bare join would block the thread on which the
    // simulator answers, and each step of the handshake would time out.
    testing_support::waitUntil([&finished] { return finished.load(); }, std::chrono::hours(1));
    worker.join();
    // Includes starting the thread and onceOpen, so it is fit for a lower bound, not for an exact
    // time.
    run.elapsedMs = clock.elapsed();
    sim.catchUp();  // the last command may still be on its way
    run.commands = sim.commands();
    return run;
}

}  // namespace

// The ten places count from the U of the marker: in UnitCode: 1 the colon is at 8, the blank at 9
// and the code at 10. A line that ends before place 10 gives an empty code, and the first matching
// line wins, so 4 is taken before 1.
TEST(UnitCodeFromSystemReply, TakesTheCharacterTenPlacesAfterTheMarker) {
    const struct {
        QByteArray reply;
        QString code;
    } cases[] = {
        {"UnitCode: 1\r", "1"},
        {"Model: V2\rUnitCode: 7\rFirmware: 3\r", "7"},
        {"\nUnitCode: 1\r", "1"},  // a stray line feed before the line
        {"  UnitCode: 1", "1"},    // a prefix on the line
        {"UnitCode:\r", ""},       // too short
        {"UnitCode: \r", ""},
        {"unitcode: 1\r", ""},     // case matters
        {"UnitCode: 4\rUnitCode: 1\r", "4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(instrument::UnitCodeFromSystemReply(c.reply), c.code) << c.reply.toStdString();
}

// Calibration mode is tried at most twice, and silence there, at sys or at reset ends the run with
// 1. A silent unit-code command gives 3 and sets the failure flag; reset is then skipped, but the
// lamp and exit commands still go out.
TEST(StartupHandshake, CommandLogFollowsTheInstrumentsAnswers) {
    const QList<QByteArray> normal{"entercalmode", "sys", "turnoff ccfl", "exitcalmode"};
    const QList<QByteArray> recoded{"entercalmode", "sys", "jqkoqila desvl", "reset", "turnoff ccfl", "exitcalmode"};
    // The waits named in a row belong to the steps its script leaves without a matching answer;
    // the second list is used where the retry succeeds.
    const struct {
        const char* name;
        QByteArray sysReply;
        std::function<void(InstrumentSimulator&)> script;
        HandshakeTimeouts waits;
        int result;
        bool unitCodeFailed;
        QList<QByteArray> commands;
    } cases[] = {
        {"unit code 1", "Model\rUnitCode: 1\r", {}, handshakeWaits(), 0, false, normal},
        {"calibration mode answered on the retry", "UnitCode: 1\r",
         [](InstrumentSimulator& s) { s.answer("entercalmode", QByteArray()); },
         handshakeWaits({}, {&HandshakeTimeouts::enterCalMode}), 0, false,
         {"entercalmode", "entercalmode", "sys", "turnoff ccfl", "exitcalmode"}},
        {"expected text in other case", "UnitCode: 1\r",
         [](InstrumentSimulator& s) { s.setStandingAnswer("entercalmode", {{5, "ENTERCALMODE RECEIVED\r"}}); },
         handshakeWaits({&HandshakeTimeouts::enterCalMode}), 1, false, {"entercalmode", "entercalmode"}},
        {"short unit-code line", "UnitCode:\r", {}, handshakeWaits(), 0, false, recoded},
        {"unit code other than 1", "UnitCode: 2\r", {}, handshakeWaits(), 0, false, recoded},
        {"reset silent", "UnitCode: 2\r", [](InstrumentSimulator& s) { s.setStandingAnswer("reset", {}); },
         handshakeWaits({&HandshakeTimeouts::reset}), 1, false, {"entercalmode", "sys", "jqkoqila desvl", "reset"}},
        {"unit-code command silent", "UnitCode: 2\r",
         [](InstrumentSimulator& s) { s.setStandingAnswer("jqkoqila desvl", {}); },
         handshakeWaits({&HandshakeTimeouts::setUnitCode}), 3, true,
         {"entercalmode", "sys", "jqkoqila desvl", "turnoff ccfl", "exitcalmode"}},
        {"sys silent", "", [](InstrumentSimulator& s) { s.setStandingAnswer("sys", {}); },
         handshakeWaits({&HandshakeTimeouts::systemInfo}), 1, false, {"entercalmode", "sys"}},
        {"lamp and exit answers ignored", "UnitCode: 1\r",
         [](InstrumentSimulator& s) {
             s.setStandingAnswer("turnoff ccfl", {});
             s.setStandingAnswer("exitcalmode", {});
         },
         handshakeWaits({&HandshakeTimeouts::lampOff, &HandshakeTimeouts::exitCalMode}), 0, false, normal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstrumentSimulator sim;
        ASSERT_TRUE(sim.isOpen());
        sim.actAsHandshakingInstrument(c.sysReply);
        // Comes after actAsHandshakingInstrument because it overrides answers set there. Rows
        // without a script hold an empty function, and calling that would throw.
        if (c.script) c.script(sim);
        const HandshakeRun run = runHandshake(sim, c.waits);
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(run.unitCodeFailed, c.unitCodeFailed);
        EXPECT_EQ(run.commands, c.commands);
    }
}

TEST(StartupHandshake, PortThatWillNotOpenWritesNothing) {
    InstrumentSimulator sim;
    sim.actAsHandshakingInstrument("UnitCode: 1\r");
    const HandshakeRun run = runHandshake(sim, handshakeWaits(), false);
    EXPECT_EQ(run.result, instrument::HandshakeNotResponding);
    EXPECT_TRUE(run.commands.isEmpty());
    // Looks at the raw bytes too, so even part of a command would be noticed.
    EXPECT_TRUE(sim.received().isEmpty());
}

TEST(StartupHandshake, InputWaitingBeforeACommandCountsForItsReply) {
    // The instrument reports its calibration mode before the program asks. The
    // bytes come once the port is open: what a line held before the port
    // opened is no input of the port's (the serial layer may drop it as it
    // opens, and a real line that nobody holds open takes in nothing).
    InstrumentSimulator sim;
    sim.actAsHandshakingInstrument("UnitCode: 1\r");
    // Takes away the answer set just above, leaving the early text as the only thing that can
    // satisfy the first command.
    sim.setStandingAnswer("entercalmode", {});
    const QByteArray early = "entercalmode received\r";
    const HandshakeRun run = runHandshake(sim, handshakeWaits({&HandshakeTimeouts::enterCalMode}), true, [&] {
        sim.send(early);
        EXPECT_TRUE(testing_support::waitUntil([&] { return sim.waitingForProgram() == early.size(); }));
    });
    EXPECT_EQ(run.result, instrument::HandshakeDone);
    // One command means the early text was accepted without a retry. Emptying the input before
    // sending would lose it, and the command would be sent again.
    EXPECT_EQ(run.commands.count("entercalmode"), 1);
    EXPECT_EQ(run.commands, (QList<QByteArray>{"entercalmode", "sys", "turnoff ccfl", "exitcalmode"}));
    EXPECT_FALSE(run.portLeftOpen) << "a port open before the handshake is closed at its end";
}

// Nothing is scripted, so both tries run into the default time-outs, which must add up to at least
// 2000 ms.
TEST(StartupHandshake, SilentInstrumentWaitsTheRealTimeOutTwice) {
    InstrumentSimulator sim;
    const HandshakeRun run = runHandshake(sim, HandshakeTimeouts{});
    EXPECT_EQ(run.result, instrument::HandshakeNotResponding);
    EXPECT_EQ(run.commands, (QList<QByteArray>{"entercalmode", "entercalmode"}));
    EXPECT_GE(run.elapsedMs, 2000);
}
