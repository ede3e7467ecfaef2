/*
 * Runs a blocking command-and-reply exchange over a serial port. ConnectToDevice sends its
 * commands through SendAndWait, directly when the reply text is needed and through answered when
 * only its arrival matters, and picks the next step from the outcome. With the default time-outs
 * the waits can add up to about 20 seconds.
 */
#include "instrument/StartupHandshake.h"

#include "instrument/DeviceCommands.h"

#include <QElapsedTimer>
#include <QThread>

namespace instrument {

namespace {

bool timedOut(const QElapsedTimer& clock, float seconds) {
    return static_cast<double>(clock.nsecsElapsed()) > static_cast<double>(seconds) * 1e9;
}

QByteArray withReturn(const char* command) { return QByteArray(command) + '\r'; }

// One command whose answer matters only as answered or not.
bool answered(SerialPort& port, const char* command, const char* expected, float seconds) {
    QByteArray reply;
    return SendAndWait(port, withReturn(command), expected, reply, seconds) == 0;
}

}  // namespace

// The clock starts before the command is written, so writing counts against TimeOut. Waiting ends
// as soon as Expected is found, and Reply holds what had arrived by then.
int SendAndWait(SerialPort& port, const QByteArray& Command, const QByteArray& Expected, QByteArray& Reply,
                float TimeOut) {
    QElapsedTimer clock;
    clock.start();
    QByteArray gathered;
    port.Output(Command);
    int result = 0;
    while (!gathered.contains(Expected)) {
        while (port.InBufferCount() > 0) {
            gathered += port.Input();
            // Leaves only the inner loop, so a device that keeps sending cannot hold the wait past
            // its limit.
            if (timedOut(clock, TimeOut)) break;
        }
        // The text that came with the last read counts before the time is judged.
        if (gathered.contains(Expected)) break;
        if (timedOut(clock, TimeOut)) {
            result = 1;
            break;
        }
        QThread::usleep(500);  // no window events; only the processor is spared
    }
    Reply = gathered;
    return result;
}

QString UnitCodeFromSystemReply(const QByteArray& reply) {
    static const QByteArray marker("UnitCode:");
    for (const QByteArray& piece : reply.split('\r')) {
        const qsizetype at = piece.indexOf(marker);
        if (at < 0) continue;
        // The marker has 9 characters, so 10 also skips the one after it: in "SN 7 UnitCode: 1" it
        // begins at 5 and the code is read at 15.
        const qsizetype codeAt = at + 10;
        return codeAt < piece.size() ? QString(QChar::fromLatin1(piece.at(codeAt))) : QString();
    }
    return {};
}

int ConnectToDevice(SerialPort& port, const HandshakeTimeouts& timeouts, const std::function<void()>& unitCodeFailed) {
    if (!port.PortOpen()) port.setPortOpen(true);
    int result = HandshakeDone;
    QByteArray sysReply;
    // The second enter command goes out only when the first went unanswered.
    if (!port.PortOpen()) {
        result = HandshakeNotResponding;
    } else if (!answered(port, commands::EnterCalibrationMode, "entercalmode received", timeouts.enterCalMode) &&
               !answered(port, commands::EnterCalibrationMode, "entercalmode received", timeouts.enterCalMode)) {
        result = HandshakeNotResponding;
    } else if (SendAndWait(port, withReturn(commands::SystemInformation), "UnitCode:", sysReply,
                           timeouts.systemInfo) != 0) {
        result = HandshakeNotResponding;
    } else if (UnitCodeFromSystemReply(sysReply) != QLatin1String("1")) {
        // An empty unit code lands here too, since it differs from "1".
        if (!answered(port, commands::SetPcUnitCode, "1-VTN", timeouts.setUnitCode)) {
            result = HandshakeUnitCodeNotSet;
            if (unitCodeFailed) unitCodeFailed();
        } else if (!answered(port, commands::Reset, "Code,40", timeouts.reset)) {
            result = HandshakeNotResponding;
        }
    }
    // A device that refused the unit code has answered before, so it is still taken out of
    // calibration mode. After HandshakeNotResponding no more waits are spent. Neither answer
    // changes the result.
    if (result != HandshakeNotResponding) {
        answered(port, commands::LampOff, "CCFL is Off", timeouts.lampOff);
        answered(port, commands::ExitCalibrationMode, "exitcalmode received", timeouts.exitCalMode);
    }
    if (port.PortOpen()) port.setPortOpen(false);
    return result;
}

}  // namespace instrument
