#include "core/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {
const QByteArray Placeholder = QByteArrayLiteral("XXXXXX");
constexpr int Attempts = 8;

// The made file, held; -1 when a clean-up took it before the hold came, so
// that the caller makes another.
int holdMade(int fd) {
    // A file system without locks holds nothing, and its clean-up removes nothing either.
    if (::flock(fd, LOCK_EX) != 0) return fd;
    // A clean-up removes a file only while holding it itself: once this hold
    // is taken, a file that still has its name stays ours.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
    ::close(fd);
    return -1;
}

// Removes the file when it is this user's own regular file that nobody holds.
void removeIfLeftOver(const QByteArray& name) {
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return;
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(name.constData(), &named) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        ::unlink(name.constData());  // while holding it, so a writer that comes later sees it gone
    ::close(fd);
}
}  // namespace

PrivateFile::PrivateFile(const QString& nameTemplate) {
    const QByteArray pattern = QFile::encodeName(nameTemplate);
    const qsizetype at = pattern.lastIndexOf(Placeholder);
    if (at < 0) {
        error_ = EINVAL;
        return;
    }
    RemoveLeftovers(nameTemplate);
    const int suffix = int(pattern.size() - at - Placeholder.size());
    for (int attempt = 0; attempt < Attempts && fd_ < 0; ++attempt) {
        QByteArray name = pattern;
        const int fd = ::mkostemps(name.data(), suffix, O_CLOEXEC);
        if (fd < 0) {
            error_ = errno;
            return;
        }
        fd_ = holdMade(fd);
        if (fd_ >= 0) path_ = name;
    }
    if (fd_ < 0) error_ = EEXIST;
}

PrivateFile::~PrivateFile() {
    if (fd_ < 0) return;
    if (!renamed_) ::unlink(path_.constData());  // before the hold ends: no one else may take the name meanwhile
    ::close(fd_);
}

QString PrivateFile::path() const { return QFile::decodeName(path_); }

bool PrivateFile::renameTo(const QString& target) {
    if (fd_ < 0 || renamed_) {
        errno = EBADF;
        return false;
    }
    renamed_ = std::rename(path_.constData(), QFile::encodeName(target).constData()) == 0;
    return renamed_;
}

void RemoveLeftovers(const QString& nameTemplate) {
    const QFileInfo info(nameTemplate);
    const QString name = info.fileName();
    const qsizetype at = name.lastIndexOf(QLatin1String(Placeholder));
    if (at < 0) return;
    const QRegularExpression made(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(name.left(at)) + QStringLiteral("[A-Za-z0-9]{6}") +
        QRegularExpression::escape(name.mid(at + Placeholder.size()))));
    const QDir folder(info.absolutePath());
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden, QDir::NoSort))
        if (made.match(entry).hasMatch()) removeIfLeftOver(QFile::encodeName(folder.absoluteFilePath(entry)));
}

}  // namespace app
