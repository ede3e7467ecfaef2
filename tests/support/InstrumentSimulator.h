#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QSocketNotifier;

namespace testing_support {

// A stand-in instrument at the far end of a pseudo-terminal. The program opens
// devicePath() as its serial port; the simulator reads the commands it writes
// (ASCII text ended by one carriage return), answers each with scripted bytes
// and timing, and logs the conversation. It runs on the test's own thread: its
// answers go out while the code under test lets events run.
class InstrumentSimulator : public QObject {
public:
    struct Chunk {
        int delayMs = 0;  // after the command arrived, or after the chunk before
        QByteArray bytes;
    };

    InstrumentSimulator();
    ~InstrumentSimulator() override;

    bool isOpen() const { return master_ >= 0; }
    QString devicePath() const { return slavePath_; }

    // Queues one reply for the next time the command (without its CR) arrives;
    // replies queued for one command go out in order, one per arrival.
    void answer(const QByteArray& command, QList<Chunk> reply);
    void answer(const QByteArray& command, const QByteArray& reply, int delayMs = 0);
    // The reply sent whenever the command arrives and no queued reply is left.
    void setStandingAnswer(const QByteArray& command, QList<Chunk> reply);
    // Standing answers of a fit instrument whose head rest stands at headrestCode
    // (80 left, 81 right, 82 centre): "?", "status", "headrest", "homepos",
    // "cleaningpos", "demopuff", and for "remotemeas" and "remotemeasnohome"
    // "code,62" at once and, readingMs later, "code,64," with the record.
    void actAsFitInstrument(int headrestCode, const QByteArray& recordMessage, int readingMs = 700);
    // Standing answers to the start-up handshake's commands, each 5 ms after
    // it arrives, with the given answer to "sys".
    void actAsHandshakingInstrument(const QByteArray& sysReply);
    // Keeps back the reply to one arrival of the command, the one after `skip`
    // more arrivals (answered as usual), as an instrument slow to answer for as
    // long as a test needs: the moment a person acts while the program waits.
    void holdReply(const QByteArray& command, int skip = 0);
    // True while a held reply waits to go: its command has arrived.
    bool holdingReply() const { return held_.has_value(); }
    // Sends the held reply, its delays counted from now.
    void releaseHeldReply();
    // Sends bytes of the instrument's own accord, after the delay.
    void send(const QByteArray& bytes, int delayMs = 0);
    // Hangs up, as an instrument that is switched off or unplugged.
    void hangUp();

    // Lets events run until every byte the program wrote before the call has
    // come in: a mark written behind them on the program's side of the
    // terminal has arrived. False when it did not come within the guard.
    bool catchUp();
    // Bytes sent that wait in the terminal for the program to read them.
    int waitingForProgram() const;

    // Each command received, in order, without its carriage return.
    QList<QByteArray> commands() const { return commands_; }
    // Every byte received, exactly as it came.
    QByteArray received() const { return received_; }
    // The conversation: "+<ms> > command" and "+<ms> < bytes" lines.
    QStringList log() const { return log_; }

private:
    void readCommands();
    void takeIn(const QByteArray& bytes);
    QList<Chunk> replyTo(const QByteArray& command);
    bool holds(const QByteArray& command);
    void sendChunks(const QList<Chunk>& chunks);
    void writeNow(const QByteArray& bytes);

    int master_ = -1;
    int slave_ = -1;  // kept open so the program can close and reopen its end, and the number held
    QString slavePath_;
    QSocketNotifier* notifier_ = nullptr;
    QByteArray inbound_;  // read, not yet looked at for catch-up marks
    QByteArray pending_;
    int marksSent_ = 0;
    int marksSeen_ = 0;
    QByteArray received_;
    QList<QByteArray> commands_;
    QMap<QByteArray, QList<QList<Chunk>>> replies_;
    QMap<QByteArray, QList<Chunk>> standing_;
    struct Hold {
        QByteArray command;
        int skip = 0;
    };
    std::optional<Hold> hold_;
    std::optional<QList<Chunk>> held_;
    QStringList log_;
    QElapsedTimer clock_;
};

}  // namespace testing_support
