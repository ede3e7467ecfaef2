#include "instrument/DeviceLinkProtocol.h"

#include "core/Waiting.h"
#include "instrument/SerialPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

namespace instrument {

namespace {

bool replyComplete(const QByteArray& text) {
    return text.contains('?') || text.toLower().contains("code");
}

bool containsAny(const QByteArray& text, const QList<QByteArray>& expected) {
    for (const QByteArray& e : expected)
        if (text.contains(e)) return true;
    return false;
}

}  // namespace

DeviceLinkProtocol::DeviceLinkProtocol(SerialPort& port, LinkTimings timings, QObject* parent)
    : QObject(parent), port_(port), timings_(timings) {
    tmrTimeOut_.setSingleShot(true);
    tmrTimeOut_.setTimerType(Qt::PreciseTimer);
    tmrTimeOut_.setInterval(timings_.replyTimeOutMs);
    connect(&tmrTimeOut_, &QTimer::timeout, this, &DeviceLinkProtocol::tmrTimeOut_Timer);
}

void DeviceLinkProtocol::tmrTimeOut_Timer() {
    tmrTimeOut_.stop();
    bTimedOut_ = true;
}

void DeviceLinkProtocol::letEventsRun() const {
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(timings_.pollMs));
        return;
    }
    // Sleeps until an event arrives (a click, a timer, the time-out), but no
    // longer than one poll interval, so input is looked at often.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(timings_.pollMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void DeviceLinkProtocol::startWait() {
    bTimedOut_ = false;
    tmrTimeOut_.start();
}

bool DeviceLinkProtocol::writeCommand(const QByteArray& command) {
    if (!port_.setInBufferCount(0)) return false;
    if (!port_.Output(command + '\r')) return false;
    // A device that never takes the bytes must not hold the window: after one
    // time-out interval the reply wait that follows takes over.
    QPointer<DeviceLinkProtocol> self(this);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const int waiting = port_.OutBufferCount();
        if (waiting < 0) return false;
        if (waiting == 0 || clock.elapsed() >= tmrTimeOut_.interval()) return true;
        letEventsRun();
        if (!self) return false;
    }
}

// Appends what is waiting, half a second apart, until a quiet half second has
// passed. False on a port error or when the protocol went away meanwhile.
bool DeviceLinkProtocol::gatherWaiting(QByteArray& text, bool lowerCase) {
    QPointer<DeviceLinkProtocol> self(this);
    for (;;) {
        const int waiting = port_.InBufferCount();
        if (waiting < 0) return false;
        if (waiting == 0) return true;
        const QByteArray chunk = port_.Input();
        if (port_.error() != 0) return false;
        text += lowerCase ? chunk.toLower() : chunk;
        app::WaitSeconds(static_cast<float>(timings_.quietMs) / 1000.0f);
        if (!self) return false;
    }
}

void DeviceLinkProtocol::SendCommand(const QByteArray& command) { writeCommand(command); }

bool DeviceLinkProtocol::SendAndExpect(const QByteArray& command, const QList<QByteArray>& expected) {
    QPointer<DeviceLinkProtocol> self(this);
    if (!writeCommand(command)) return false;
    startWait();
    QByteArray text;
    bool found = false;
    for (;;) {
        letEventsRun();
        if (!self) return false;
        if (!gatherWaiting(text, true)) {
            if (self) tmrTimeOut_.stop();
            return false;
        }
        if (!text.isEmpty()) found = containsAny(text, expected);
        if (found || bTimedOut_ || bCancelRequested_) break;
    }
    tmrTimeOut_.stop();
    port_.setInBufferCount(0);
    if (found) bTimedOut_ = false;
    return found && !bCancelRequested_;
}

QByteArray DeviceLinkProtocol::ReadReply() {
    QPointer<DeviceLinkProtocol> self(this);
    startWait();
    QByteArray text;
    for (;;) {
        letEventsRun();
        if (!self) return text;
        const bool portOk = gatherWaiting(text, false);
        if (!self) return text;
        if (!portOk || replyComplete(text) || bTimedOut_ || bCancelRequested_) break;
    }
    tmrTimeOut_.stop();
    if (replyComplete(text)) bTimedOut_ = false;
    return text;
}

}  // namespace instrument
