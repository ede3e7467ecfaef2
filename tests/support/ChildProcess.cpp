#include "tests/support/ChildProcess.h"

#include <QDirIterator>
#include <QFile>

#include <csignal>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {
void applyLimits(const ChildLimits& limits) {
    if (limits.fileSize != RLIM_INFINITY) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{limits.fileSize, limits.fileSize};
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(120);
    }
    if (limits.ordinaryUser && ::geteuid() == 0) {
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

int WaitForChild(pid_t child) {
    int status = 0;
    if (child <= 0 || ::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunInChild(const std::function<int()>& body, const ChildLimits& limits) {
    return WaitForChild(StartChild(body, limits));
}

void HandToOrdinaryUser(const QString& folder) {
    if (!RunningAsRoot()) return;
    ::chown(QFile::encodeName(folder).constData(), kOrdinaryUid, kOrdinaryGid);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) ::lchown(QFile::encodeName(it.next()).constData(), kOrdinaryUid, kOrdinaryGid);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    savedHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    const rlimit small{bytes, saved_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, savedHandler_);
}

bool RunningAsRoot() { return ::geteuid() == 0; }

}  // namespace testing_support
