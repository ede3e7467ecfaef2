#pragma once

#include "instrument/ComPortMap.h"

#include <QByteArray>
#include <QSerialPort>
#include <QString>

#include <chrono>
#include <optional>

namespace instrument {

// The program's serial control: one port chosen by its COM number, opened for a
// task and closed after it, polled for input. It notes when bytes come in,
// also while the program is busy elsewhere (a window's own loop), so a wait
// can count from the instrument's word rather than from the program's reading it.
// Operations that fail "raise" an error: they return -1 or false and error()
// gives its number; error() is 0 after an operation that succeeded. Bytes pass
// unchanged in both directions; the receive buffer has no limit, so a whole
// measurement record waits until it is read.
class SerialPort {
public:
    // Error numbers (the values the program always reported for these causes).
    enum Error {
        NoError = 0,
        InvalidSettings = 380,     // a settings text that is not "<baud>,<parity>,<data>,<stop>"
        InvalidPortNumber = 8002,  // no device for the port number, or the device is missing
        PortAlreadyOpen = 8005,    // opened while already open, or held by another program
        DeviceUnavailable = 8010,  // the device exists but cannot be opened as a serial line
        PortNotOpen = 8018,        // an operation that needs the open port
        DeviceFailure = 8020,      // the device failed or went away while open
        DeviceWriteFailure = 8021, // the device refused bytes
    };
    // Last communication events besides the device errors above. The line's
    // framing and parity errors are not reported by the serial layer on Linux,
    // so CommEvent never gives them; the numbers stay for the readers that test them.
    enum CommEventCode { EventNone = 0, EventFrame = 1004, EventRxParity = 1009 };

    // map: where COM1..COM16 live, as the port's owner reads it from its settings.
    explicit SerialPort(ComPortMap map);
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    int CommPort() const { return commPort_; }
    void setCommPort(int number) { commPort_ = number; }
    void setPortMap(ComPortMap map) { map_ = std::move(map); }

    // "115200,n,8,1": baud, parity (n, e, o, m, s), data bits (5-8), stop bits
    // (1, 1.5, 2). A malformed text is refused (false, error() 380) and the
    // current settings stay.
    QString Settings() const { return settings_; }
    bool setSettings(const QString& text);

    bool PortOpen() const;
    // Opening returns 0 or the error number; closing a closed port does nothing.
    int setPortOpen(bool open);

    // Bytes received and not yet read; -1 when the port cannot be used.
    int InBufferCount();
    // Only 0 is meaningful: drops every byte received so far.
    bool setInBufferCount(int count);
    // Bytes written and not yet handed to the device; -1 when the port cannot be used.
    int OutBufferCount();
    // Writes the bytes as they are.
    bool Output(const QByteArray& bytes);
    // All waiting bytes; the waiting count drops to 0.
    QByteArray Input();
    // When the newest bytes received so far came in; none before the first.
    using Moment = std::chrono::steady_clock::time_point;
    std::optional<Moment> lastArrival() const { return lastArrival_; }

    // The last communication event or device error seen (0, 8020, 8021...).
    int CommEvent() const { return commEvent_; }
    int error() const { return error_; }
    // The device path of the current port number ("" when none).
    QString devicePath() const { return map_.devicePath(commPort_); }

private:
    bool usable();          // open and healthy; otherwise sets error_
    void pullFromDevice();  // moves what the device holds into the receive buffer
    bool checkDevice();     // turns a device error into error_ and CommEvent
    bool lineAnswers() const;  // the device still answers on the open line
    bool applySettings();

    ComPortMap map_;
    QSerialPort port_;
    int commPort_ = 1;
    QString settings_ = QStringLiteral("9600,n,8,1");
    int error_ = NoError;
    int commEvent_ = EventNone;
    std::optional<Moment> lastArrival_;
};

}  // namespace instrument
