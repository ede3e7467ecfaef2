#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

namespace instrument {

class SerialPort;

// How long the conversation waits. The defaults are the instrument's; tests
// shorten them.
struct LinkTimings {
    int replyTimeOutMs = 30000;  // a reply that has not completed by then is given up
    int quietMs = 500;           // a reply is complete after this long without a new byte
    int pollMs = 10;             // the longest one pass of the event pump may sleep
};

// The command and reply conversation with the instrument over a borrowed serial
// port. A command is ASCII text and one carriage return; a reply is gathered
// until it holds "code" (any case) or "?" and then stays quiet for half a
// second. Every wait lets pending events run, so the user's Stop or Done (which
// set bCancelRequested) and the reply time-out are seen while a reply is
// awaited. A window opened meanwhile (About) holds the wait in its own loop,
// where the time-out may pass while the reply comes in: what is waiting is
// read first, and a reply found there is no time-out. The owner keeps the
// port open for the task and the protocol alive for the length of a wait; if
// the protocol is destroyed during a wait, the wait returns at once without
// touching it.
class DeviceLinkProtocol : public QObject {
public:
    explicit DeviceLinkProtocol(SerialPort& port, LinkTimings timings = {}, QObject* parent = nullptr);

    // Drops what arrived before, writes the command and its carriage return and
    // waits until it has left. Port errors end it quietly.
    void SendCommand(const QByteArray& command);
    // Sends the command and waits until the reply, lower-cased, holds one of the
    // expected (lower-case) texts. False after a time-out, a cancel or a port error.
    bool SendAndExpect(const QByteArray& command, const QList<QByteArray>& expected);
    // Gathers one reply and returns it as it arrived; empty or partial after a
    // time-out, a cancel or a port error. Leaves the input buffer alone.
    QByteArray ReadReply();
    // The replies of a command that answers in steps (a reading: started, then
    // its record): each is given up one time-out after the instrument's word
    // before it came in, or, for the first, after the series began. A window
    // that held the program meanwhile (About) gives the instrument no more time.
    void beginReplySeries();
    QByteArray ReadSeriesReply();

    // The reply time-out (tmrTimeOut): its interval, and the flag it sets.
    int timeOutInterval() const { return timeOutMs_; }
    void setTimeOutInterval(int ms) { timeOutMs_ = ms; }
    bool bTimedOut() const { return bTimedOut_; }
    void setTimedOut(bool on) { bTimedOut_ = on; }
    // Set by Stop or Done; while on, each wait returns after one pass.
    bool bCancelRequested() const { return bCancelRequested_; }
    void setCancelRequested(bool on) { bCancelRequested_ = on; }

    SerialPort& port() const { return port_; }
    const LinkTimings& timings() const { return timings_; }

private:
    using Moment = std::chrono::steady_clock::time_point;
    QByteArray readReplySince(Moment since);
    bool writeCommand(const QByteArray& command);
    bool gatherWaiting(QByteArray& text, bool lowerCase);
    void startWait(Moment since);
    void letEventsRun() const;
    void tmrTimeOut_Timer();

    SerialPort& port_;
    LinkTimings timings_;
    QTimer tmrTimeOut_;
    int timeOutMs_ = 0;
    bool bTimedOut_ = false;
    std::optional<Moment> replyArrival_;  // of the newest bytes the reply being gathered holds
    Moment seriesFrom_{};
    bool bCancelRequested_ = false;
};

}  // namespace instrument
