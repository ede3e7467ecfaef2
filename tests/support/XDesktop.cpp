/*
 * Starts the processes of a virtual X desktop, connects a client to it and ends them again. The
 * constructor runs startServer() and goes on to startWindowManager() only if the client got its
 * connection; a step that fails leaves its reason in problem_, and an empty problem_ is what
 * counts as ready. startServer() sets display_, which environment() hands to the programs started
 * later. The destructor takes the parts down in reverse order.
 */
#include "tests/support/XDesktop.h"

#include "tests/support/EventWaits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace testing_support {

namespace {

// Reads the display number the server writes once it takes connections: its
// first line on the descriptor it was given.
QString readDisplayNumber(int fd, const QProcess& server) {
    // Bytes are read one at a time and only after poll() reports something, so read() does not
    // block; a pipe closed at the other end wakes poll() too, and read() then gives 0. "5\n" comes
    // back as "5", while a line still without its newline gives an empty string.
    QByteArray line;
    QElapsedTimer clock;
    clock.start();
    while (!line.endsWith('\n') && clock.elapsed() < kHangGuard.count()) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            char c = 0;
            if (::read(fd, &c, 1) != 1) break;  // the server ended without a number
            line.append(c);
        }
        // QProcess learns that its child has ended while events are handled; without this, state()
        // would stay at Running until the time is up.
        QCoreApplication::processEvents();
        if (server.state() == QProcess::NotRunning) break;
    }
    return line.endsWith('\n') ? QString::fromLatin1(line.trimmed()) : QString();
}
}  // namespace

void EndWithThisProcess(QProcess& process) {
    // The modifier runs in the child between fork and exec, so it has to be set before start().
    // The setting survives the exec.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

XDesktop::XDesktop(QSize screen, WindowManager manager, std::chrono::milliseconds repeatDelay) {
    if (!home_.isValid()) {
        problem_ = QStringLiteral("no temporary folder for the window manager");
        return;
    }
    if (startServer(screen, repeatDelay) && manager == WindowManager::Openbox) startWindowManager();
}

XDesktop::~XDesktop() {
    // The connection closes while the server still answers, and the window manager ends before the
    // server it depends on.
    client_.reset();
    holdWindowManager(false);  // a process held takes no leave
    stop(windowManager_);
    stop(server_);
}

bool XDesktop::startServer(QSize screen, std::chrono::milliseconds repeatDelay) {
    // The server takes the first display number no other server holds and says
    // which on this pipe: tests running side by side never share a display.
    int fds[2];
    if (::pipe(fds) != 0) {
        problem_ = QStringLiteral("no pipe for the X server");
        return false;
    }
    server_.setProcessChannelMode(QProcess::MergedChannels);
    EndWithThisProcess(server_);
    QStringList arguments{QStringLiteral("-displayfd"), QString::number(fds[1]), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                          QStringLiteral("-dpi"), QStringLiteral("96"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                          QStringLiteral("-noreset")};
    if (repeatDelay.count() > 0) arguments << QStringLiteral("-ardelay") << QString::number(repeatDelay.count());
    // The child inherits the write end of the pipe. This process closes its own copy right after
    // the start, since the read end reports the server's death only once no writer is left.
    server_.start(QStringLiteral("Xvfb"), arguments);
    ::close(fds[1]);
    const bool started = server_.waitForStarted(int(kHangGuard.count()));
    const QString number = started ? readDisplayNumber(fds[0], server_) : QString();
    ::close(fds[0]);
    if (number.isEmpty()) {
        problem_ = started ? QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(server_.readAll())
                           : QStringLiteral("Xvfb did not start (is the package xvfb installed?)");
        return false;
    }
    display_ = QLatin1Char(':') + number;
    client_ = std::make_unique<XClient>(display_);
    if (!client_->connected()) problem_ = QStringLiteral("no connection to the X server on ") + display_;
    return client_->connected();
}

bool XDesktop::startWindowManager() {
    // environment() reads display_, so this runs only after startServer() has set it.
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("HOME"), home_.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home_.filePath(QStringLiteral("cache")));
    windowManager_.setProcessEnvironment(env);
    windowManager_.setProcessChannelMode(QProcess::MergedChannels);
    EndWithThisProcess(windowManager_);
    windowManager_.start(QStringLiteral("openbox"), {});
    if (!windowManager_.waitForStarted(int(kHangGuard.count()))) {
        problem_ = QStringLiteral("openbox did not start (is the package openbox installed?)");
        return false;
    }
    // The wait ends on either outcome, so the state is asked once more: an openbox that quits
    // early ends the wait with true, and managing is still false.
    const bool managing = waitFor([this] {
        return windowManager_.state() == QProcess::NotRunning || !client_->windowManagerName().isEmpty();
    }) && windowManager_.state() == QProcess::Running;
    if (!managing)
        problem_ = QStringLiteral("openbox does not manage the display: ") +
                   QString::fromLocal8Bit(windowManager_.readAll());
    return managing;
}

bool XDesktop::useKeyboardLayout(const QString& layout) {
    QProcess setxkbmap;
    setxkbmap.setProcessEnvironment(environment());
    setxkbmap.setProcessChannelMode(QProcess::MergedChannels);
    setxkbmap.start(QStringLiteral("setxkbmap"), {QStringLiteral("-display"), display_, layout});
    if (!setxkbmap.waitForFinished(int(kHangGuard.count())) || setxkbmap.exitCode() != 0) {
        // A problem noted here also turns ready() false from now on, though the desktop itself
        // keeps running.
        problem_ = QStringLiteral("setxkbmap %1 failed (is the package x11-xkb-utils installed?): ").arg(layout) +
                   QString::fromLocal8Bit(setxkbmap.readAll());
        return false;
    }
    return true;
}

void XDesktop::holdWindowManager(bool held) {
    // A window manager never started, or already ended, has process id 0, and kill() on 0 would
    // signal this program's whole process group.
    if (held == windowManagerHeld_ || windowManager_.state() == QProcess::NotRunning) return;
    // The client stops waiting for it before it stops, and waits again once it runs.
    if (held && client_) client_->windowManagerHeld(true);
    ::kill(pid_t(windowManager_.processId()), held ? SIGSTOP : SIGCONT);
    if (!held && client_) client_->windowManagerHeld(false);
    windowManagerHeld_ = held;
}

void XDesktop::windowManagerHeldWhile(const std::function<void()>& meanwhile) {
    holdWindowManager(true);
    meanwhile();
    holdWindowManager(false);
}

QProcessEnvironment XDesktop::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // With this left in, a toolkit that prefers Wayland could open its windows on the person's own
    // desktop.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

bool XDesktop::waitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // The condition comes before the clock, so it is looked at once at least, and once more
        // after the last pause.
        if (done()) return true;
        if (clock.elapsed() >= kHangGuard.count()) return false;
        // Output of the processes is read meanwhile, so that none of them
        // stops on a full pipe.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

void XDesktop::stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    // Nothing is judged here: one slow to end is killed.
    if (!process.waitForFinished(10000)) {
        // SIGKILL cannot be ignored; the second wait collects the ended child.
        process.kill();
        process.waitForFinished();
    }
}

}  // namespace testing_support
