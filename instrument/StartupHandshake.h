#pragma once

#include "instrument/SerialPort.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace instrument {

// The start-up handshake: calibration mode, the unit code read and (when it is
// not "1") set for operation from the PC with a reset, the CCFL lamp off and
// calibration mode left. Its replies are plain texts matched as written.
struct HandshakeTimeouts {  // seconds
    float enterCalMode = 1.0f;
    float systemInfo = 1.0f;
    float setUnitCode = 5.0f;
    float reset = 10.0f;
    float lampOff = 1.0f;
    float exitCalMode = 1.0f;
};

enum HandshakeResult { HandshakeDone = 0, HandshakeNotResponding = 1, HandshakeUnitCodeNotSet = 3 };

// Writes the command (its carriage return included) and polls the port in a
// tight loop on a monotonic clock, running no window events, until the reply
// holds Expected (case-sensitive) or TimeOut seconds have passed. Input already
// waiting when the command goes out stays at the front of the reply. Errors of
// the port are not reported: they end in a time-out. 0 when Expected came, 1 on
// time-out; Reply receives everything gathered.
int SendAndWait(SerialPort& port, const QByteArray& Command, const QByteArray& Expected, QByteArray& Reply,
                float TimeOut);

// The unit code in the answer to "sys": in the first carriage-return-ended
// piece that holds "UnitCode:", the character ten places after where
// "UnitCode:" begins ("UnitCode: 1" gives "1"); empty when the piece is shorter.
QString UnitCodeFromSystemReply(const QByteArray& reply);

// Runs the whole handshake on the port, opening it when closed and closing it
// at the end whatever the result. unitCodeFailed runs at once when setting the
// unit code went unanswered (the splash window goes then).
int ConnectToDevice(SerialPort& port, const HandshakeTimeouts& timeouts,
                    const std::function<void()>& unitCodeFailed = {});

}  // namespace instrument
