#include "tests/support/InstrumentSimulator.h"

#include "tests/support/EventWaits.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace testing_support {

namespace {

void makeRaw(int fd) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return;
    ::cfmakeraw(&t);
    ::tcsetattr(fd, TCSANOW, &t);
}

QString printable(const QByteArray& bytes) {
    QString out;
    for (unsigned char c : bytes) {
        if (c == '\r') out += QStringLiteral("\\r");
        else if (c >= 0x20 && c < 0x7f) out += QChar(c);
        else out += QStringLiteral("\\x%1").arg(c, 2, 16, QChar(u'0'));
    }
    return out.size() > 200 ? out.left(200) + QStringLiteral("...(%1 bytes)").arg(bytes.size()) : out;
}

// Written behind the program's bytes by catchUp; the program never sends an escape.
const QByteArray CatchUpMark("\x1b<caught up>\x1b");

// How many bytes at the end of `bytes` could be the start of a mark still on its way.
qsizetype markStartAtEnd(const QByteArray& bytes) {
    for (qsizetype n = std::min(bytes.size(), CatchUpMark.size() - 1); n > 0; --n)
        if (CatchUpMark.startsWith(bytes.right(n))) return n;
    return 0;
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) done += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    }
    return true;
}

}  // namespace

InstrumentSimulator::InstrumentSimulator() {
    clock_.start();
    // Both ends stay the simulator's own: a program the test starts (the
    // program on a desktop) would otherwise hold the master end as well, and
    // a hang-up would never reach it.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) return;
    const char* name = (::grantpt(master_) == 0 && ::unlockpt(master_) == 0) ? ::ptsname(master_) : nullptr;
    if (name) slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (!name || slave_ < 0) {
        ::close(master_);
        master_ = -1;
        return;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    makeRaw(slave_);
    makeRaw(master_);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &InstrumentSimulator::readCommands);
}

InstrumentSimulator::~InstrumentSimulator() {
    hangUp();
    if (slave_ >= 0) ::close(slave_);
}

// Closing the master end hangs up every holder of the other end. The
// simulator's own hold on that end stays until the simulator goes: while it
// lasts, the terminal's number is not handed out again. The serial layer lets
// go of the lock it keeps on that number only after it closed its line, and a
// test run beside this one (ctest -j) would otherwise get the number in
// between and find it locked.
void InstrumentSimulator::hangUp() {
    if (notifier_) notifier_->setEnabled(false);
    if (master_ >= 0) ::close(master_);
    master_ = -1;
}

void InstrumentSimulator::answer(const QByteArray& command, QList<Chunk> reply) {
    replies_[command].append(std::move(reply));
}

void InstrumentSimulator::answer(const QByteArray& command, const QByteArray& reply, int delayMs) {
    answer(command, QList<Chunk>{{delayMs, reply}});
}

void InstrumentSimulator::setStandingAnswer(const QByteArray& command, QList<Chunk> reply) {
    standing_[command] = std::move(reply);
}

void InstrumentSimulator::actAsFitInstrument(int headrestCode, const QByteArray& recordMessage, int readingMs) {
    const QByteArray fit = "code,40\r";
    setStandingAnswer("?", {{10, fit}});
    setStandingAnswer("status", {{10, fit}});
    setStandingAnswer("headrest", {{10, "code," + QByteArray::number(headrestCode) + '\r'}});
    setStandingAnswer("homepos", {{10, "code,93\r"}});
    setStandingAnswer("cleaningpos", {{10, "code,92\r"}});
    setStandingAnswer("demopuff", {{10, "code,83\r"}});
    const QList<Chunk> reading = {{10, "code,62\r"}, {readingMs, "code,64," + recordMessage}};
    setStandingAnswer("remotemeas", reading);
    setStandingAnswer("remotemeasnohome", reading);
}

void InstrumentSimulator::actAsHandshakingInstrument(const QByteArray& sysReply) {
    setStandingAnswer("entercalmode", {{5, "entercalmode received\r"}});
    setStandingAnswer("sys", {{5, sysReply}});
    setStandingAnswer("jqkoqila desvl", {{5, "1-VTN\r"}});
    setStandingAnswer("reset", {{5, "Code,40\r"}});
    setStandingAnswer("turnoff ccfl", {{5, "CCFL is Off\r"}});
    setStandingAnswer("exitcalmode", {{5, "exitcalmode received\r"}});
}

void InstrumentSimulator::send(const QByteArray& bytes, int delayMs) { sendChunks({{delayMs, bytes}}); }

bool InstrumentSimulator::catchUp() {
    if (slave_ < 0) return false;
    const int awaited = ++marksSent_;
    if (!writeAll(slave_, CatchUpMark)) return false;
    return waitUntil([this, awaited] { return marksSeen_ >= awaited || master_ < 0; }) && master_ >= 0;
}

int InstrumentSimulator::waitingForProgram() const {
    int count = 0;
    if (slave_ < 0 || ::ioctl(slave_, FIONREAD, &count) != 0) return -1;
    return count;
}

void InstrumentSimulator::readCommands() {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        inbound_.append(buffer, n);
    }
    for (qsizetype at = inbound_.indexOf(CatchUpMark); at >= 0; at = inbound_.indexOf(CatchUpMark)) {
        takeIn(inbound_.left(at));
        inbound_.remove(0, at + CatchUpMark.size());
        ++marksSeen_;
    }
    const qsizetype held = markStartAtEnd(inbound_);
    takeIn(inbound_.left(inbound_.size() - held));
    inbound_.remove(0, inbound_.size() - held);
}

// The program's bytes: logged, and each command answered.
void InstrumentSimulator::takeIn(const QByteArray& bytes) {
    received_ += bytes;
    pending_ += bytes;
    for (qsizetype cr = pending_.indexOf('\r'); cr >= 0; cr = pending_.indexOf('\r')) {
        const QByteArray command = pending_.left(cr);
        pending_.remove(0, cr + 1);
        commands_.append(command);
        log_.append(QStringLiteral("+%1 > %2").arg(clock_.elapsed()).arg(printable(command)));
        QList<Chunk> reply = replyTo(command);
        if (holds(command)) held_ = std::move(reply);
        else sendChunks(reply);
    }
}

QList<InstrumentSimulator::Chunk> InstrumentSimulator::replyTo(const QByteArray& command) {
    auto found = replies_.find(command);
    if (found != replies_.end() && !found->isEmpty()) return found->takeFirst();
    return standing_.value(command);
}

bool InstrumentSimulator::holds(const QByteArray& command) {
    if (!hold_ || hold_->command != command) return false;
    if (hold_->skip-- > 0) return false;
    hold_.reset();
    return true;
}

void InstrumentSimulator::holdReply(const QByteArray& command, int skip) { hold_ = Hold{command, skip}; }

void InstrumentSimulator::releaseHeldReply() {
    if (!held_) return;
    const QList<Chunk> reply = *std::exchange(held_, std::nullopt);
    sendChunks(reply);
}

void InstrumentSimulator::sendChunks(const QList<Chunk>& chunks) {
    int at = 0;
    for (const Chunk& chunk : chunks) {
        at += chunk.delayMs;
        if (at == 0) {
            writeNow(chunk.bytes);
            continue;
        }
        QTimer::singleShot(at, Qt::PreciseTimer, this, [this, bytes = chunk.bytes] { writeNow(bytes); });
    }
}

void InstrumentSimulator::writeNow(const QByteArray& bytes) {
    if (master_ < 0) return;
    log_.append(QStringLiteral("+%1 < %2").arg(clock_.elapsed()).arg(printable(bytes)));
    writeAll(master_, bytes);
}

}  // namespace testing_support
