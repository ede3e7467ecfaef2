/*
 * Marks a file as in use through flock() and tests for that mark.
 */
#include "core/FileLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace app {

HeldFile::HeldFile(const QString& path) : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {
    // Waits while another holder has the lock; if the file could not be opened, nothing is held.
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
}

HeldFile::~HeldFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool IsFileHeld(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // LOCK_NB makes the attempt return at once; a lock won here goes with the close below.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

QString WithoutJournalSuffix(const QString& path) {
    for (const char* sidecar : {"-journal", "-wal", "-shm"})
        if (path.endsWith(QLatin1String(sidecar))) return path.left(path.size() - qstrlen(sidecar));
    return path;
}

}  // namespace app
