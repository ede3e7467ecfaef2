#include "core/WholeFile.h"

#include "core/PrivateFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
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

// Puts text at the start of the open file, whose length is now `length`, so
// that a kill at any moment leaves no stale text after it: a shorter text is
// written padded with line ends to the file's length (the settings reader
// skips blank lines) and synced before the file is cut to the text's length.
bool overwrite(int fd, const QByteArray& text, off_t length) {
    QByteArray padded = text;
    if (padded.size() < length) padded.append(length - padded.size(), '\n');
    return writeAllAt(fd, padded, 0) && ::fsync(fd) == 0 && ::ftruncate(fd, text.size()) == 0 && ::fsync(fd) == 0;
}

// Claims the disk room for a file of `length` bytes without changing its
// length, so that a full disk refuses the longer text before anything is
// overwritten. A file system that cannot claim room ahead is written anyway:
// a write that then fails puts the old text back.
bool claimRoom(int fd, off_t length) {
    return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length) == 0 || errno == EOPNOTSUPP || errno == ENOSYS;
}

// The folder takes no new files: rewrite the file itself. 0, or the system's error number.
int rewriteInPlace(const QByteArray& name, const QByteArray& bytes) {
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    int error = ::fstat(fd, &st) == 0 ? 0 : errno;
    const QByteArray old = error == 0 ? readAll(fd, st.st_size) : QByteArray();
    if (error == 0 && old.size() != st.st_size) error = EIO;
    if (error == 0 && bytes.size() > old.size() && !claimRoom(fd, bytes.size())) error = errno;
    if (error == 0 && !overwrite(fd, bytes, old.size())) {
        error = errno;
        struct stat now {};
        (void)(::fstat(fd, &now) == 0 && overwrite(fd, old, now.st_size));
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

bool writeTemporary(int fd, const QByteArray& bytes, mode_t mode) {
    return ::fchmod(fd, mode) == 0 && writeAllAt(fd, bytes, 0) && ::fsync(fd) == 0;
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

    const QString nameTemplate = info.absolutePath() + "/." + info.fileName() + "-XXXXXX";
    PrivateFile temp(nameTemplate);
    if (temp.isOpen()) {
        if (!writeTemporary(temp.handle(), bytes, mode) || !temp.renameTo(info.absoluteFilePath()))
            return failed(errno);
        SyncFolder(info.absolutePath());
    } else {
        const int error = temp.error();
        const bool folderRefuses = error == EACCES || error == EPERM || error == EROFS;
        if (!exists || !folderRefuses) return failed(error);
        if (const int inPlace = rewriteInPlace(name, bytes)) return failed(inPlace);
    }
    if (reason) reason->clear();
    return true;
}

}  // namespace app
