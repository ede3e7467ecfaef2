// The main window's start-up handshake over a pseudo-terminal: what the
// instrument hears, what the user is told, and what stays of it for the run.
#include "app/frmMain.h"
#include "core/AppContext.h"
#include "instrument/SerialPort.h"
#include "instrument/StartupHandshake.h"
#include "instrument/session/CleanReminder.h"
#include "tests/session/NotRespondingText.h"
#include "tests/support/HandshakeWaits.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SettingsTestFolder.h"
#include "tests/support/SimulatorThread.h"

#include <QAction>
#include <QMenuBar>
#include <functional>

using instrument::HandshakeTimeouts;
using testing_support::handshakeWaits;
using testing_support::InstrumentSimulator;

namespace {

// The table compares the recorded messages as whole strings, so this must match the window's text
// character for character.
const QString UnitCodeMessage =
    "Error setting VTN PC unitcode. Please check your device or serial connection and restart the program.";

// Each test starts a simulator, attaches a window to its terminal, runs the connection attempt,
// and then compares three traces: the commands received, the messages recorded and the day left in
// the preferences.
class DeviceConnectionTest : public SettingsFolderTest {
protected:
    // The main window's port 3 is the simulator's terminal (none: no such device).
    void attach(frmMain& window, const QString& device,
                const instrument::HandshakeTimeouts& waits = testing_support::handshakeWaits()) {
        // The device name is captured by copy because the map is asked for it after attach has
        // returned, when the caller's temporary string may be gone. Any key other than COM3 gets
        // an empty name.
        window.comDataXfer().setPortMap(instrument::ComPortMap(
            [device](const QString& key) { return key == QStringLiteral("COM3") ? device : QString(); }));
        window.comDataXfer().setCommPort(3);
        window.comDataXfer().setSettings("115200,n,8,1");
        // The waits go in with the handshake, so a case where a command stays unanswered can bring
        // its own.
        window.setDeviceHandshake(frmMain::standardHandshake(waits));
    }
    // The reminder is recognised by the day it stores. This holds only if the preferences file was
    // removed beforehand, or a day stored by an earlier case would count as this one's.
    bool reminderRan() const {
        return session::ReadReminderDay(preferencesPath()) == session::DaySerial(QDate::currentDate());
    }
    testing_support::ScriptedPrompts script;
};

}  // namespace

TEST_F(DeviceConnectionTest, TheInstrumentsAnswersDecideTheMessageTheMeasureCommandAndTheReminder) {
    const QList<QByteArray> normal{"entercalmode", "sys", "turnoff ccfl", "exitcalmode"};
    // Unit code 2 puts two more commands between "sys" and "turnoff ccfl"; with code 1 these
    // follow each other directly.
    const QList<QByteArray> recoded{"entercalmode", "sys", "jqkoqila desvl", "reset", "turnoff ccfl", "exitcalmode"};
    const QString& notResponding = session_tests::NotResponding;
    const struct {
        const char* name;
        QByteArray sysReply;
        // Runs after the standard answers are set up, so it replaces just the answer the case is
        // about.
        std::function<void(InstrumentSimulator&)> script;
        HandshakeTimeouts waits;
        bool portExists;
        // The exact order matters. When the reset goes unanswered the list ends at "reset", with
        // neither "turnoff ccfl" nor "exitcalmode" sent.
        QList<QByteArray> commands;
        QStringList messages;
        // Set only when the unit-code command itself fails. An instrument that does not respond
        // also brings a message, but leaves this false and Measure enabled.
        bool unitCodeError;
        // The reminder still runs after a unit-code error, but not in the three cases that end
        // with the not-responding message.
        bool reminder;
    } cases[] = {
        {"unit code 1", "UnitCode: 1\r", {}, handshakeWaits(), true, normal, {}, false, true},
        {"unit code 2 set and reset", "UnitCode: 2\r", {}, handshakeWaits(), true, recoded, {}, false, true},
        {"calibration mode answered on the retry", "UnitCode: 1\r",
         [](InstrumentSimulator& s) { s.answer("entercalmode", QByteArray()); },
         handshakeWaits({}, {&HandshakeTimeouts::enterCalMode}), true,
         {"entercalmode", "entercalmode", "sys", "turnoff ccfl", "exitcalmode"}, {}, false, true},
        {"unit-code command silent", "UnitCode: 2\r",
         [](InstrumentSimulator& s) { s.setStandingAnswer("jqkoqila desvl", {}); },
         handshakeWaits({&HandshakeTimeouts::setUnitCode}), true,
         {"entercalmode", "sys", "jqkoqila desvl", "turnoff ccfl", "exitcalmode"}, {UnitCodeMessage}, true, true},
        {"reset silent", "UnitCode: 2\r", [](InstrumentSimulator& s) { s.setStandingAnswer("reset", {}); },
         handshakeWaits({&HandshakeTimeouts::reset}), true, {"entercalmode", "sys", "jqkoqila desvl", "reset"},
         {notResponding}, false, false},
        {"instrument silent", "", [](InstrumentSimulator& s) { s.setStandingAnswer("entercalmode", {}); },
         handshakeWaits({&HandshakeTimeouts::enterCalMode}), true, {"entercalmode", "entercalmode"}, {notResponding},
         false, false},
        {"port that will not open", "UnitCode: 1\r", {}, handshakeWaits(), false, {}, {notResponding}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(preferencesPath());
        script.clear();
        // Declared before the window, so the window is destroyed first and the simulator outlives
        // it.
        testing_support::SimulatorThread sim([&c](InstrumentSimulator& s) {
            s.actAsHandshakingInstrument(c.sysReply);
            // Three cases have no script, and calling an empty std::function would throw.
            if (c.script) c.script(s);
        });
        // An empty path would look the same as the case without a port, so it has to be ruled out
        // first.
        ASSERT_FALSE(sim.devicePath().isEmpty());
        frmMain window;
        attach(window, c.portExists ? sim.devicePath() : QString(), c.waits);
        window.AttemptDeviceConnection();
        EXPECT_EQ(sim.stop(), c.commands);
        EXPECT_EQ(script.messages(), c.messages);
        for (const auto& shown : script.shown()) EXPECT_EQ(shown.icon, app::MsgIcon::Critical);
        EXPECT_EQ(window.bPCUnitcodeError, c.unitCodeError);
        EXPECT_EQ(window.toolbarButton("measure")->isEnabled(), !c.unitCodeError);
        EXPECT_EQ(window.menuBar()->findChild<QAction*>("mnuFileMeasure")->isEnabled(), !c.unitCodeError);
        EXPECT_EQ(reminderRan(), c.reminder);
        // Checked for the failed handshakes too: whatever the outcome, the user must get a usable
        // window and the port must be released.
        EXPECT_TRUE(window.isEnabled());
        EXPECT_FALSE(window.comDataXfer().PortOpen());
    }
}

TEST_F(DeviceConnectionTest, APortOpenBeforeTheHandshakeIsUsedAndClosed) {
    testing_support::SimulatorThread sim([](InstrumentSimulator& s) { s.actAsHandshakingInstrument("UnitCode: 1\r"); });
    frmMain window;
    attach(window, sim.devicePath());
    // Zero means the port opened. Without this check the test could pass with the handshake
    // opening the port itself.
    ASSERT_EQ(window.comDataXfer().setPortOpen(true), 0);
    window.AttemptDeviceConnection();
    // The same four commands as for unit code 1 in the table: the open port neither repeats nor
    // drops a step.
    EXPECT_EQ(sim.stop(), (QList<QByteArray>{"entercalmode", "sys", "turnoff ccfl", "exitcalmode"}));
    EXPECT_FALSE(window.comDataXfer().PortOpen());
    EXPECT_TRUE(script.messages().isEmpty());
}
