#include "instrument/SerialPort.h"

#include <QStringList>

#include <sys/ioctl.h>

namespace instrument {

namespace {

struct LineSettings {
    qint32 baud = 0;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

bool parseParity(const QString& text, QSerialPort::Parity& parity) {
    const QString p = text.trimmed().toLower();
    if (p == u"n") parity = QSerialPort::NoParity;
    else if (p == u"e") parity = QSerialPort::EvenParity;
    else if (p == u"o") parity = QSerialPort::OddParity;
    else if (p == u"m") parity = QSerialPort::MarkParity;
    else if (p == u"s") parity = QSerialPort::SpaceParity;
    else return false;
    return true;
}

bool parseStopBits(const QString& text, QSerialPort::StopBits& stop) {
    const QString s = text.trimmed();
    if (s == u"1") stop = QSerialPort::OneStop;
    else if (s == u"1.5") stop = QSerialPort::OneAndHalfStop;
    else if (s == u"2") stop = QSerialPort::TwoStop;
    else return false;
    return true;
}

bool parseSettings(const QString& text, LineSettings& line) {
    const QStringList parts = text.split(u',');
    if (parts.size() != 4) return false;
    bool ok = false;
    line.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || line.baud <= 0) return false;
    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8) return false;
    line.dataBits = static_cast<QSerialPort::DataBits>(bits);
    return parseParity(parts[1], line.parity) && parseStopBits(parts[3], line.stopBits);
}

}  // namespace

SerialPort::SerialPort(ComPortMap map) : map_(std::move(map)) {
    // The device's bytes are taken in by whatever event loop runs, and by each poll.
    QObject::connect(&port_, &QSerialPort::readyRead, &port_,
                     [this] { lastArrival_ = std::chrono::steady_clock::now(); });
}

bool SerialPort::setSettings(const QString& text) {
    LineSettings line;
    if (!parseSettings(text, line)) {
        error_ = InvalidSettings;
        return false;
    }
    error_ = NoError;
    settings_ = text.trimmed();
    return !port_.isOpen() || applySettings();
}

bool SerialPort::applySettings() {
    LineSettings line;
    parseSettings(settings_, line);
    const bool ok = port_.setBaudRate(line.baud) && port_.setParity(line.parity) &&
                    port_.setDataBits(line.dataBits) && port_.setStopBits(line.stopBits) &&
                    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) error_ = InvalidSettings;
    return ok;
}

bool SerialPort::PortOpen() const { return port_.isOpen(); }

int SerialPort::setPortOpen(bool open) {
    error_ = NoError;
    if (!open) {
        if (port_.isOpen()) port_.close();
        return NoError;
    }
    if (port_.isOpen()) return error_ = PortAlreadyOpen;
    const QString path = devicePath();
    if (path.isEmpty()) return error_ = InvalidPortNumber;
    port_.clearError();
    port_.setPortName(path);
    port_.setReadBufferSize(0);  // no limit: a whole record must fit
    if (!port_.open(QIODevice::ReadWrite)) {
        switch (port_.error()) {
        case QSerialPort::DeviceNotFoundError: error_ = InvalidPortNumber; break;
        case QSerialPort::PermissionError: error_ = PortAlreadyOpen; break;
        default: error_ = DeviceUnavailable; break;
        }
        port_.clearError();
        return error_;
    }
    commEvent_ = EventNone;
    if (!applySettings()) {
        port_.close();
        return error_;
    }
    return NoError;
}

bool SerialPort::checkDevice() {
    switch (port_.error()) {
    case QSerialPort::WriteError:
        commEvent_ = error_ = DeviceWriteFailure;
        return false;
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:  // a poll that found nothing
    case QSerialPort::ReadError:
    case QSerialPort::ResourceError:
        // The serial layer's word is no proof either way. A device that went
        // (unplugged, switched off, the far end of a terminal closed) hangs
        // the line up, and some versions of the layer take the end of file
        // that follows for "nothing yet" and report nothing. The event loop's
        // notice of bytes can come after a poll in the same pass took them in,
        // and the layer then calls the empty read a failure. The line itself
        // says which it is.
        if (lineAnswers()) {
            if (port_.error() != QSerialPort::NoError) port_.clearError();
            return true;
        }
        [[fallthrough]];
    default:  // device removed, and the like: it stays broken
        commEvent_ = error_ = DeviceFailure;
        return false;
    }
}

// A hung-up terminal refuses every request (its reads give an end of file);
// one that still answers this one is there.
bool SerialPort::lineAnswers() const {
    int waiting = 0;
    return port_.handle() >= 0 && ::ioctl(port_.handle(), FIONREAD, &waiting) == 0;
}

bool SerialPort::usable() {
    error_ = NoError;
    if (!port_.isOpen()) {
        error_ = PortNotOpen;
        return false;
    }
    return checkDevice();
}

void SerialPort::pullFromDevice() {
    // A zero-time poll of the device: what the driver holds moves into the
    // receive buffer, whether or not the event loop has run since it arrived.
    port_.waitForReadyRead(0);
}

int SerialPort::InBufferCount() {
    if (!usable()) return -1;
    pullFromDevice();
    if (!checkDevice()) return -1;
    return static_cast<int>(port_.bytesAvailable());
}

bool SerialPort::setInBufferCount(int count) {
    if (!usable()) return false;
    if (count != 0) return true;  // only emptying the buffer has a meaning
    port_.clear(QSerialPort::Input);
    return checkDevice();
}

int SerialPort::OutBufferCount() {
    if (!usable()) return -1;
    if (port_.bytesToWrite() > 0) port_.flush();
    if (!checkDevice()) return -1;
    return static_cast<int>(port_.bytesToWrite());
}

bool SerialPort::Output(const QByteArray& bytes) {
    if (!usable()) return false;
    if (port_.write(bytes) != bytes.size()) {
        checkDevice();
        if (error_ == NoError) error_ = DeviceWriteFailure;
        return false;
    }
    port_.flush();
    return checkDevice();
}

QByteArray SerialPort::Input() {
    if (!usable()) return {};
    pullFromDevice();
    if (!checkDevice()) return {};
    return port_.readAll();
}

}  // namespace instrument
