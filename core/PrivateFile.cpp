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
const char* const JournalEndings[] = {"-journal", "-wal", "-shm"};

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

bool ownersFile(const struct stat& st, LeftoverOwners owners) {
    return S_ISREG(st.st_mode) && (owners == LeftoverOwners::Anyone || st.st_uid == ::geteuid());
}

// The file a journal belongs to; empty for a file that is no journal.
QByteArray journalsFile(const QByteArray& name) {
    for (const char* ending : JournalEndings)
        if (name.endsWith(ending)) return name.left(name.size() - qstrlen(ending));
    return {};
}

// The named file held by this process (an open descriptor), when it is a
// regular file of the owners that nobody else holds; -1 otherwise, and when
// the name no longer leads to the file that was held.
int holdLeftover(const QByteArray& name, LeftoverOwners owners) {
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && ownersFile(held, owners) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(name.constData(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        return fd;
    ::close(fd);
    return -1;
}

void removeJournalUnlessHeld(const QByteArray& journal, const QByteArray& file, LeftoverOwners owners) {
    struct stat st {};
    if (::lstat(journal.constData(), &st) != 0 || !ownersFile(st, owners)) return;
    // The file's hold keeps its journal: a running transaction's journal is
    // what would put the file back after a crash.
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0 && errno != ENOENT) return;
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(journal.constData());
    if (fd >= 0) ::close(fd);
}

void removeJournalsOf(const QByteArray& file) {
    for (const char* ending : JournalEndings) ::unlink((file + ending).constData());
}
}  // namespace

PrivateFile::PrivateFile(const QString& nameTemplate, LeftoverOwners owners) {
    const QByteArray pattern = QFile::encodeName(nameTemplate);
    const qsizetype at = pattern.lastIndexOf(Placeholder);
    if (at < 0) {
        error_ = EINVAL;
        return;
    }
    RemoveLeftovers(nameTemplate, owners);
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
    // Before the hold ends: no one else may take the name meanwhile.
    if (!renamed_) ::unlink(path_.constData());
    removeJournalsOf(path_);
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

bool PrivateFile::linkTo(const QString& target) {
    if (fd_ < 0 || renamed_) {
        errno = EBADF;
        return false;
    }
    if (::link(path_.constData(), QFile::encodeName(target).constData()) != 0)
        return errno == EEXIST ? false : renameTo(target);
    ::unlink(path_.constData());
    renamed_ = true;
    return true;
}

void RemoveUnlessHeld(const QString& file, LeftoverOwners owners) {
    const QByteArray name = QFile::encodeName(file);
    const QByteArray journalOf = journalsFile(name);
    if (!journalOf.isEmpty()) {
        removeJournalUnlessHeld(name, journalOf, owners);
        return;
    }
    const int fd = holdLeftover(name, owners);
    if (fd < 0) return;
    ::unlink(name.constData());  // while holding it, so a writer that comes later sees it gone
    ::close(fd);
}

void RemoveLeftovers(const QString& nameTemplate, LeftoverOwners owners) {
    const QFileInfo info(nameTemplate);
    const QString name = info.fileName();
    const qsizetype at = name.lastIndexOf(QLatin1String(Placeholder));
    if (at < 0) return;
    const QRegularExpression made(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(name.left(at)) + QStringLiteral("[A-Za-z0-9]{6}") +
        QRegularExpression::escape(name.mid(at + Placeholder.size())) + QStringLiteral("(-journal|-wal|-shm)?")));
    const QDir folder(info.absolutePath());
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort))
        if (made.match(entry).hasMatch()) RemoveUnlessHeld(folder.absoluteFilePath(entry), owners);
}

}  // namespace app
