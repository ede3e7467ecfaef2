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
    timeOutMs_ = timings_.replyTimeOutMs;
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

// The time-out runs from `since`; a wait whose time has already passed still
// reads what is waiting once before it gives up.
void DeviceLinkProtocol::startWait(Moment since) {
    bTimedOut_ = false;
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since);
    const auto left = std::chrono::milliseconds(timeOutMs_) - spent;
    if (left.count() <= 0) {
        tmrTimeOut_.stop();
        bTimedOut_ = true;
        return;
    }
    tmrTimeOut_.start(static_cast<int>(left.count()));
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
        if (waiting == 0 || clock.elapsed() >= timeOutMs_) return true;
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
        if (!chunk.isEmpty()) replyArrival_ = port_.lastArrival().value_or(std::chrono::steady_clock::now());
        text += lowerCase ? chunk.toLower() : chunk;
        app::WaitSeconds(static_cast<float>(timings_.quietMs) / 1000.0f);
        if (!self) return false;
    }
}

void DeviceLinkProtocol::SendCommand(const QByteArray& command) { writeCommand(command); }

bool DeviceLinkProtocol::SendAndExpect(const QByteArray& command, const QList<QByteArray>& expected) {
    QPointer<DeviceLinkProtocol> self(this);
    if (!writeCommand(command)) return false;
    startWait(std::chrono::steady_clock::now());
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

QByteArray DeviceLinkProtocol::ReadReply() { return readReplySince(std::chrono::steady_clock::now()); }

void DeviceLinkProtocol::beginReplySeries() { seriesFrom_ = std::chrono::steady_clock::now(); }

QByteArray DeviceLinkProtocol::ReadSeriesReply() {
    QPointer<DeviceLinkProtocol> self(this);
    QByteArray text = readReplySince(seriesFrom_);
    if (self && replyArrival_) seriesFrom_ = *replyArrival_;
    return text;
}

QByteArray DeviceLinkProtocol::readReplySince(Moment since) {
    QPointer<DeviceLinkProtocol> self(this);
    replyArrival_.reset();
    startWait(since);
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
