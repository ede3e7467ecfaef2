#include "core/WholeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

bool writeAllAt(int fd, const QByteArray& bytes, off_t offset) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, bytes.size() - done, offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

mode_t modeForNewFile() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

QByteArray readAll(int fd, off_t size) {
    QByteArray old(size, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < old.size()) {
        const ssize_t n = ::pread(fd, old.data() + done, old.size() - done, done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    old.truncate(done);
    return old;
}

// The folder takes no new files: rewrite the file itself, claiming the room
// for a longer text before anything is overwritten.
bool rewriteInPlace(const QByteArray& name, const QByteArray& bytes) {
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    const QByteArray old = ok ? readAll(fd, st.st_size) : QByteArray();
    ok = ok && old.size() == st.st_size;
    if (ok && bytes.size() > old.size()) {
        ok = ::posix_fallocate(fd, 0, bytes.size()) == 0;
        if (!ok) (void)::ftruncate(fd, old.size());  // an emulated claim may have grown it
    }
    if (ok) {
        const bool written = writeAllAt(fd, bytes, 0) && ::ftruncate(fd, bytes.size()) == 0 && ::fsync(fd) == 0;
        if (!written) {
            (void)writeAllAt(fd, old, 0);
            (void)::ftruncate(fd, old.size());
            (void)::fsync(fd);
        }
        ok = written;
    }
    return ::close(fd) == 0 && ok;
}

bool writeTemporary(int fd, const QByteArray& bytes, mode_t mode) {
    const bool ok = ::fchmod(fd, mode) == 0 && writeAllAt(fd, bytes, 0) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

}  // namespace

namespace {
bool syncOpened(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}
}  // namespace

bool SyncFolder(const QString& folder) { return syncOpened(folder, O_DIRECTORY); }
bool SyncFile(const QString& path) { return syncOpened(path, 0); }

bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* reason) {
    const auto failed = [reason](int error) {
        if (reason) *reason = QString::fromLocal8Bit(std::strerror(error));
        return false;
    };
    if (path.isEmpty()) return failed(ENOENT);
    const QFileInfo info(path);
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    struct stat st {};
    const bool exists = ::stat(name.constData(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return failed(EISDIR);
    if (exists && ::access(name.constData(), W_OK) != 0) return failed(errno);
    const mode_t mode = exists ? (st.st_mode & 07777) : modeForNewFile();

    QByteArray temp = QFile::encodeName(info.absolutePath() + "/." + info.fileName() + "-XXXXXX");
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        const int error = errno;
        const bool folderRefuses = error == EACCES || error == EPERM || error == EROFS;
        if (!exists || !folderRefuses) return failed(error);
        return rewriteInPlace(name, bytes) || failed(errno);
    }
    if (!writeTemporary(fd, bytes, mode) || std::rename(temp.constData(), name.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return failed(error);
    }
    SyncFolder(info.absolutePath());
    if (reason) reason->clear();
    return true;
}

}  // namespace app
