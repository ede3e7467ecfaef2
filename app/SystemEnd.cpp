#include "app/SystemEnd.h"

#include "database/engine/StopAtEnd.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace app {

namespace {
int pipeEnds[2] = {-1, -1};
struct sigaction formerTerm {}, formerHangUp {};

// Only what is safe in a signal handler: the note that long database work
// reads, and one byte into the pipe for the event loop. The write fails once
// the pipe is full; errno is the interrupted code's.
void onSignal(int) {
    const int savedErrno = errno;
    db::NoteEndRequest();
    const char byte = 1;
    const ssize_t written = ::write(pipeEnds[0], &byte, 1);
    (void)written;
    errno = savedErrno;
}
}  // namespace

SystemEnd::SystemEnd(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0) return;
    notifier_ = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SystemEnd::readSignal);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &formerTerm);
    ::sigaction(SIGHUP, &action, &formerHangUp);
}

SystemEnd::~SystemEnd() {
    if (!notifier_) return;
    ::sigaction(SIGTERM, &formerTerm, nullptr);
    ::sigaction(SIGHUP, &formerHangUp, nullptr);
    delete notifier_;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
    db::ForgetEndRequest();
}

void SystemEnd::readSignal() {
    char bytes[16];
    while (::read(pipeEnds[1], bytes, sizeof bytes) > 0) {
    }
    emit endRequested();
}

}  // namespace app
