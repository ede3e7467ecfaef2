#pragma once

#include "tests/support/EventWaits.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <sys/resource.h>
#include <sys/types.h>

namespace testing_support {

// What the child of RunInChild may do: how large its files may grow (a full
// disk as far as its writes can tell; a write past it fails with EFBIG), and
// whether it drops root's rights for those of an ordinary user, so that folder
// and file permissions hold for it as they do for the program's users.
struct ChildLimits {
    rlim_t fileSize = RLIM_INFINITY;
    bool ordinaryUser = false;
};

// The user an ordinary-user child runs as when the tests run as root.
inline constexpr uid_t kOrdinaryUid = 65534;
inline constexpr gid_t kOrdinaryGid = 65534;

// How long a child may run before it is taken for hung, killed and reported
// as not having ended normally: beyond the hang guard of a wait inside it, so
// that a test run again in a child fails there with its own message first.
inline constexpr std::chrono::milliseconds kChildLimit = kHangGuard + std::chrono::minutes(1);

// Runs body in a forked child and gives its exit status (body's return value),
// or -1 when the child did not end normally. The child never returns into the
// test: it ends with _exit after body. A forked child shares what Qt made
// before the fork without its threads: a body that paints or opens windows
// after the test program has painted belongs in RerunTestInNewProcess.
int RunInChild(const std::function<int()>& body, const ChildLimits& limits = {});

// Starts body in a forked child and returns at once with its process id.
pid_t StartChild(const std::function<int()>& body, const ChildLimits& limits = {});
// Waits for a child of StartChild: its exit status, or -1 when it was killed
// or had to be killed because it was still running after `limit`.
int WaitForChild(pid_t child, std::chrono::milliseconds limit = kChildLimit);
// Waits while a child of StartChild runs until `ready` holds: true then. False
// at once when the child has ended (its status is left for WaitForChild), and
// false when `limit` passed first (the child still running).
bool WaitWhileChildRuns(pid_t child, const std::function<bool()>& ready,
                        std::chrono::milliseconds limit = kChildLimit);

// What a new start of the test program gave back.
struct RerunResult {
    int status = -1;    // its exit status; -1 when it did not end normally, ran
                        // past its limit or never came to the test
    QByteArray output;  // what it wrote, to show when the test fails
};

// Runs the current test again in a new start of this test program, which
// runs that test alone: nothing this process made, Qt's painting threads
// among them, is carried into it. There IsTestRerun() holds and the test
// takes its child's branch, finding `handedOver` (a folder, say) in
// HandedOver(). A rerun still going after `limit` is killed.
RerunResult RerunTestInNewProcess(const QString& handedOver, std::chrono::milliseconds limit = kChildLimit);
// The same on an offscreen screen of the given size of its own (a practice
// computer's 1280 x 1024, say), which the rerun has as its only screen; the
// platform gives its windows a frame there.
RerunResult RerunTestOnScreen(const QSize& screen, const QString& handedOver = {},
                              std::chrono::milliseconds limit = kChildLimit);
// Environment variables a rerun starts with besides this process's own.
using RerunVariables = QList<std::pair<QString, QString>>;
// The same with those variables set.
RerunResult RerunTestWith(const RerunVariables& variables, const QString& handedOver,
                          std::chrono::milliseconds limit = kChildLimit);
bool IsTestRerun();

// The name of a test run on a screen of that size: "1280x1024".
std::string ScreenSizeName(const ::testing::TestParamInfo<QSize>& info);
QString HandedOver();

// The same new start of the test program, which runs on while the test acts
// on it (sends it a signal, say) and is killed if the test leaves it running.
class TestRerun {
public:
    explicit TestRerun(const QString& handedOver, const RerunVariables& variables = {});
    ~TestRerun();
    TestRerun(const TestRerun&) = delete;
    TestRerun& operator=(const TestRerun&) = delete;

    qint64 pid() const;  // 0 when it never started
    // Waits up to `wait` for its end; true once it has ended.
    bool ended(std::chrono::milliseconds wait);
    // Waits for its end; killed when it runs past `limit`.
    RerunResult finish(std::chrono::milliseconds limit = kChildLimit);

private:
    QString name_;
    QProcess process_;
};

// Makes the folder and everything in it the ordinary user's, so that an
// ordinary-user child of a test running as root can work in it. Does nothing
// when the tests run as an ordinary user already.
void HandToOrdinaryUser(const QString& folder);

// While it lives, this process's files may grow to at most `bytes` (a write
// past it fails with EFBIG): a full disk that holds for root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
};

// A test's temporary folder, removed with it. In a rerun of the test
// (RerunTestInNewProcess) it is the folder handed over, which the first run
// owns: both runs then see the same files. A rerun handed nothing (one on a
// screen of its own, say) has a temporary folder of its own, never the
// working folder.
class TestFolder {
public:
    TestFolder();
    QString path() const { return path_; }
    QString filePath(const QString& name) const;

private:
    std::optional<QTemporaryDir> own_;
    QString path_;
};

// The tests run as root, for which permissions do not hold.
bool RunningAsRoot();

}  // namespace testing_support
