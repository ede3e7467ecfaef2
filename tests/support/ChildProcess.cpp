/*
 * Runs parts of a test in other processes, in two ways. A forked child runs a function under
 * optional limits and is polled until it ends or its time is up. A rerun starts the test program
 * afresh with a filter for the current test, and an environment variable both marks it as a rerun
 * and carries the text handed over. Either way a status of -1 stands for anything but a normal
 * end. The rest gives both runs a common folder, hands files to the ordinary user and limits file
 * sizes.
 */
#include "tests/support/ChildProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {
// Called in the child before its body. A limit that cannot be set ends the child with 120 or 121,
// so the body never runs with more rights or space than the test asked for.
void applyLimits(const ChildLimits& limits) {
    // A write past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error the body can handle.
    if (limits.fileSize != RLIM_INFINITY) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{limits.fileSize, limits.fileSize};
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(120);
    }
    if (limits.ordinaryUser && ::geteuid() == 0) {
        // The user comes last: once root's user id is gone, the process may no longer change its
        // groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinaryGid) != 0 || ::setuid(kOrdinaryUid) != 0)
            ::_exit(121);
    }
}
}  // namespace

pid_t StartChild(const std::function<int()>& body, const ChildLimits& limits) {
    const pid_t child = ::fork();
    if (child == 0) {
        applyLimits(limits);
        ::_exit(body());
    }
    return child;
}

int WaitForChild(pid_t child, std::chrono::milliseconds limit) {
    // A failed fork arrives here as -1, which waitpid would take to mean any child of this
    // process.
    if (child <= 0) return -1;
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(child, &status, WNOHANG)) == 0) {
        // The time is looked at only after the child, so a child that has already ended gives its
        // status even with a limit of 0.
        if (std::chrono::steady_clock::now() >= end) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        QThread::msleep(5);
    }
    if (done != child) return -1;
    // Only the low eight bits of the body's result come through: 256 would read as 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool WaitWhileChildRuns(pid_t child, const std::function<bool()>& ready, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Asked before the child is looked at, so a condition the child met just before ending
        // still counts.
        if (ready()) return true;
        // Looks without reaping, so WaitForChild still finds the status.
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
        // With WNOHANG a child that is still running leaves si_pid at the 0 it was set to above.
        if (info.si_pid == child || std::chrono::steady_clock::now() >= end) return false;
        QThread::usleep(500);
    }
}

int RunInChild(const std::function<int()>& body, const ChildLimits& limits) {
    return WaitForChild(StartChild(body, limits));
}

namespace {
// Tells a new start of the test program that it is a rerun, and what it is handed.
constexpr char kRerunVariable[] = "VELTRANO_TEST_RERUN";

// The current test's full name; empty outside a test.
QString currentTestName() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return {};
    // The form that --gtest_filter takes and that GoogleTest prints when a test starts. finish()
    // relies on both.
    return QStringLiteral("%1.%2").arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
}

// Starts the current test again with the rerun variable and the variables given set.
RerunResult rerun(const QString& handedOver, std::chrono::milliseconds limit, const RerunVariables& variables) {
    TestRerun child(handedOver, variables);
    return child.finish(limit);
}

}  // namespace

TestRerun::TestRerun(const QString& handedOver, const RerunVariables& variables) : name_(currentTestName()) {
    if (name_.isEmpty()) return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set even when nothing is handed over, because IsTestRerun() asks whether the variable exists
    // and not what it holds.
    environment.insert(QString::fromLatin1(kRerunVariable), handedOver);
    // Added last, so a caller's value replaces one inherited from this process.
    for (const auto& [name, value] : variables) environment.insert(name, value);
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name_});
    // Waits for the start so that pid() is usable as soon as the object exists.
    process_.waitForStarted();
}

TestRerun::~TestRerun() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished();
}

qint64 TestRerun::pid() const { return process_.processId(); }

bool TestRerun::ended(std::chrono::milliseconds wait) {
    // waitForFinished() returns false for a process that has already ended, so the state is asked
    // first.
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(static_cast<int>(wait.count()));
}

RerunResult TestRerun::finish(std::chrono::milliseconds limit) {
    RerunResult result;
    if (name_.isEmpty()) return result;
    if (!process_.waitForFinished(static_cast<int>(limit.count()))) {
        const bool wasRunning = process_.state() != QProcess::NotRunning;
        process_.kill();
        process_.waitForFinished();
        result.output = process_.readAll();
        result.output += wasRunning ? QByteArray("\n(killed: still running after ") + QByteArray::number(limit.count()) +
                                          " ms)"
                                    : QByteArray("\n(the test program did not start)");
        return result;
    }
    result.output = process_.readAll();
    // A filter that matched nothing would end with 0 as well.
    const bool ranTheTest = result.output.contains("[ RUN      ] " + name_.toUtf8());
    // A crash, or output without the test's start line, leaves the status at -1, with the output
    // there to explain it.
    if (process_.exitStatus() == QProcess::NormalExit && ranTheTest) result.status = process_.exitCode();
    return result;
}

RerunResult RerunTestInNewProcess(const QString& handedOver, std::chrono::milliseconds limit) {
    return rerun(handedOver, limit, {});
}

RerunResult RerunTestOnScreen(const QSize& screen, const QString& handedOver, std::chrono::milliseconds limit) {
    // Must outlive the rerun, which reads its screen from a file in this folder. It is removed
    // only after rerun() has returned.
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screens.json")));
    if (!dir.isValid() || !config.open(QIODevice::WriteOnly)) return {};
    config.write(QStringLiteral(R"({"screens": [{"name": "practice", "x": 0, "y": 0, "width": %1, "height": %2,
                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                     .arg(screen.width())
                     .arg(screen.height())
                     .toUtf8());
    // Closing writes out what is buffered before the new process reads the file.
    config.close();
    const QString platform = QStringLiteral("offscreen:configfile=") + config.fileName();
    return rerun(handedOver, limit, {{QStringLiteral("QT_QPA_PLATFORM"), platform}});
}

RerunResult RerunTestWith(const RerunVariables& variables, const QString& handedOver, std::chrono::milliseconds limit) {
    return rerun(handedOver, limit, variables);
}

bool IsTestRerun() { return qEnvironmentVariableIsSet(kRerunVariable); }

QString HandedOver() { return qEnvironmentVariable(kRerunVariable); }

TestFolder::TestFolder() {
    if (IsTestRerun() && !HandedOver().isEmpty()) {
        path_ = HandedOver();
    } else {
        // Only this branch fills own_, so a rerun that was handed a folder does not delete it when
        // it ends.
        own_.emplace();
        path_ = own_->path();
    }
}

QString TestFolder::filePath(const QString& name) const { return QDir(path_).filePath(name); }

void HandToOrdinaryUser(const QString& folder) {
    if (!RunningAsRoot()) return;
    ::chown(QFile::encodeName(folder).constData(), kOrdinaryUid, kOrdinaryGid);
    // Hidden and System bring in dot files and broken links. lchown changes a link itself and
    // leaves its target alone.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) ::lchown(QFile::encodeName(it.next()).constData(), kOrdinaryUid, kOrdinaryGid);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    savedHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Only the soft limit is lowered. With the hard limit kept, the destructor can raise it again
    // without root's rights.
    const rlimit small{bytes, saved_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
}

// The limit goes back before the handler, so SIGXFSZ stays ignored for as long as the small limit
// holds.
FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, savedHandler_);
}

bool RunningAsRoot() { return ::geteuid() == 0; }

std::string ScreenSizeName(const ::testing::TestParamInfo<QSize>& info) {
    return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
}

}  // namespace testing_support
