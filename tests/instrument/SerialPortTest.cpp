#include "tests/support/EventWaits.h"
#include "tests/support/SimulatedLink.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <functional>

using instrument::ComPortMap;
using instrument::SerialPort;
using testing_support::SimulatedLink;

TEST_F(SimulatedLink, EveryByteValuePassesUnchangedBothWays) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    all += all;  // twice, so CR, LF, XON/XOFF and NUL appear in every neighbourhood
    sim.send(all);
    ASSERT_TRUE(awaitInput(static_cast<int>(all.size())));
    EXPECT_EQ(port.Input(), all);
    EXPECT_EQ(port.InBufferCount(), 0);

    ASSERT_TRUE(port.Output(all));
    EXPECT_EQ(port.OutBufferCount(), 0);
    ASSERT_TRUE(sim.catchUp());
    EXPECT_EQ(sim.received(), all);
}

TEST_F(SimulatedLink, EmptyingTheInputDropsOnlyWhatCameBefore) {
    sim.send("old bytes");
    ASSERT_TRUE(awaitInput(9));
    ASSERT_TRUE(port.setInBufferCount(0));
    EXPECT_EQ(port.InBufferCount(), 0);
    sim.send("new");
    ASSERT_TRUE(awaitInput(3));
    EXPECT_EQ(port.Input(), "new");
}

TEST_F(SimulatedLink, WaitingInputIsSeenWithoutRunningEvents) {
    // A tight polling loop that lets no events run still sees what arrived.
    sim.send("code,40\r");
    ASSERT_TRUE(testing_support::waitWithoutEvents([&] { return sim.waitingForProgram() == 8; }));
    EXPECT_EQ(port.InBufferCount(), 8);
    EXPECT_EQ(port.Input(), "code,40\r");
}

// The event loop can bring its notice that the device has bytes after a poll
// in the same pass has taken them in (a queued call here; at the practice a
// window's own loop run from a reply wait). The notice finds nothing to read,
// which is no failure of the device: the port goes on.
TEST_F(SimulatedLink, ANoticeOfBytesAlreadyTakenInIsNoFailure) {
    sim.send("code,40\r");
    ASSERT_TRUE(testing_support::waitWithoutEvents([&] { return sim.waitingForProgram() == 8; }));
    int counted = -2;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { counted = port.InBufferCount(); }, Qt::QueuedConnection);
    QCoreApplication::processEvents();  // the queued call, then the device's notice
    EXPECT_EQ(counted, 8);
    EXPECT_EQ(port.InBufferCount(), 8);
    EXPECT_EQ(port.error(), 0);
    EXPECT_EQ(port.Input(), "code,40\r");
    sim.send("code,81\r");
    ASSERT_TRUE(awaitInput(8));
    EXPECT_EQ(port.Input(), "code,81\r");
    EXPECT_EQ(port.error(), 0);
}

TEST_F(SimulatedLink, AWholeMeasurementRecordWaitsInTheReceiveBuffer) {
    const QByteArray big(5000, '\xa5');
    sim.send(big);
    // Events run, nobody reads, until the port's driver has taken it all in.
    ASSERT_TRUE(testing_support::waitUntil([&] { return sim.waitingForProgram() == 0; }));
    ASSERT_TRUE(awaitInput(5000));
    EXPECT_EQ(port.Input(), big);
}

TEST_F(SimulatedLink, ReopeningAndDoubleOpening) {
    EXPECT_TRUE(port.PortOpen());
    EXPECT_EQ(port.setPortOpen(true), SerialPort::PortAlreadyOpen);
    EXPECT_EQ(port.setPortOpen(false), 0);
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(port.setPortOpen(false), 0);  // closing a closed port is harmless
    ASSERT_EQ(port.setPortOpen(true), 0);
    sim.send("again");
    ASSERT_TRUE(awaitInput(5));
    EXPECT_EQ(port.Input(), "again");
}

TEST_F(SimulatedLink, AVanishedDeviceRaisesErrorsWithoutCrashing) {
    sim.hangUp();
    ASSERT_TRUE(testing_support::waitUntil([&] { return port.InBufferCount() != 0; }));
    EXPECT_EQ(port.InBufferCount(), -1);
    EXPECT_EQ(port.error(), SerialPort::DeviceFailure);
    EXPECT_EQ(port.CommEvent(), SerialPort::DeviceFailure);
    EXPECT_TRUE(port.Input().isEmpty());
    EXPECT_NE(port.error(), 0);
    EXPECT_EQ(port.setPortOpen(false), 0);
}

// The device goes and the program's next touch of the port comes before any
// event has run (the start-up handshake and a reading's poll run none): that
// touch finds it gone, whichever it is, and the port stays broken until it is
// closed. A hung-up line is told by the line itself, not by what the serial
// layer has or has not read from it yet.
TEST(SerialPort, EachOperationFindsAVanishedDeviceBeforeAnyEventRuns) {
    using Operation = std::function<bool(SerialPort&)>;  // true when it raised the error
    const struct {
        const char* what;
        Operation fails;
    } cases[] = {
        {"waiting input count", [](SerialPort& p) { return p.InBufferCount() == -1; }},
        {"bytes yet to leave", [](SerialPort& p) { return p.OutBufferCount() == -1; }},
        {"emptying the input", [](SerialPort& p) { return !p.setInBufferCount(0); }},
        {"reading", [](SerialPort& p) { return p.Input().isEmpty() && p.error() != 0; }},
        {"writing", [](SerialPort& p) { return !p.Output("?\r"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::InstrumentSimulator sim;
        SerialPort port{ComPortMap([&sim](const QString& key) { return key == "COM3" ? sim.devicePath() : QString(); })};
        port.setCommPort(3);
        ASSERT_TRUE(port.setSettings("115200,n,8,1"));
        ASSERT_EQ(port.setPortOpen(true), 0);
        ASSERT_EQ(port.OutBufferCount(), 0);

        sim.hangUp();
        EXPECT_TRUE(c.fails(port));
        EXPECT_EQ(port.error(), SerialPort::DeviceFailure);
        EXPECT_EQ(port.CommEvent(), SerialPort::DeviceFailure);
        QCoreApplication::processEvents();
        EXPECT_EQ(port.InBufferCount(), -1) << "it stays broken";
        EXPECT_EQ(port.OutBufferCount(), -1) << "it stays broken";
        EXPECT_TRUE(port.PortOpen());
        EXPECT_EQ(port.setPortOpen(false), 0);
        EXPECT_FALSE(port.PortOpen());
    }
}

TEST(SerialPort, OperationsOnAClosedPortRaiseAnError) {
    SerialPort port{ComPortMap()};
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(port.InBufferCount(), -1);
    EXPECT_EQ(port.error(), SerialPort::PortNotOpen);
    EXPECT_EQ(port.OutBufferCount(), -1);
    EXPECT_FALSE(port.Output("?\r"));
    EXPECT_FALSE(port.setInBufferCount(0));
    EXPECT_TRUE(port.Input().isEmpty());
    EXPECT_EQ(port.error(), SerialPort::PortNotOpen);
}

TEST(SerialPort, OpeningAMissingOrUnfitDeviceGivesAnErrorNumber) {
    QTemporaryDir dir;
    QFile plain(dir.filePath("not-a-device"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const struct { QString path; int port; } cases[] = {
        {dir.filePath("missing-tty"), 3},  // no such device
        {plain.fileName(), 3},              // a plain file
        {"/dev/null", 3},                   // a character device that is no serial line
        {"", 17},                           // no device for the number
        {"", 0},
    };
    for (const auto& c : cases) {
        SerialPort port{ComPortMap([&](const QString&) { return c.path; })};
        port.setCommPort(c.port);
        const int error = port.setPortOpen(true);
        EXPECT_NE(error, 0) << c.path.toStdString() << " COM" << c.port;
        EXPECT_EQ(port.error(), error);
        EXPECT_FALSE(port.PortOpen());
    }
}

TEST(SerialPort, LineSettingsText) {
    SerialPort port{ComPortMap()};
    const struct { const char* text; bool ok; } cases[] = {
        {"115200,n,8,1", true}, {"9600,E,7,2", true}, {"19200,o,8,1.5", true}, {" 57600 , m , 5 , 1 ", true},
        {"115200,n,8", false},  {"fast,n,8,1", false}, {"0,n,8,1", false},     {"115200,x,8,1", false},
        {"115200,n,9,1", false}, {"115200,n,8,3", false}, {"", false},
    };
    for (auto c : cases) {
        port.setSettings("4800,n,8,1");
        EXPECT_EQ(port.setSettings(c.text), c.ok) << c.text;
        EXPECT_EQ(port.Settings(), c.ok ? QString::fromLatin1(c.text).trimmed() : QStringLiteral("4800,n,8,1")) << c.text;
        EXPECT_EQ(port.error(), c.ok ? 0 : int(SerialPort::InvalidSettings)) << c.text;
    }
}
