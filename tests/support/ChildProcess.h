#pragma once

#include <QString>

#include <functional>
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

// Runs body in a forked child and gives its exit status (body's return value),
// or -1 when the child did not end normally. The child never returns into the
// test: it ends with _exit after body.
int RunInChild(const std::function<int()>& body, const ChildLimits& limits = {});

// Starts body in a forked child and returns at once with its process id.
pid_t StartChild(const std::function<int()>& body, const ChildLimits& limits = {});
// Waits for a child of StartChild: its exit status, or -1 when it was killed.
int WaitForChild(pid_t child);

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

// The tests run as root, for which permissions do not hold.
bool RunningAsRoot();

}  // namespace testing_support
