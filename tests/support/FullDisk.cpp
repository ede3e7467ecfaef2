/*
 * Makes a folder run out of room on demand, in one of two ways chosen at construction. With a
 * tmpfs mounted, fill() takes up the free space with a filler file and empty() deletes it. Without
 * one, a FileSizeLimit object does the work for as long as limit_ holds it.
 */
#include "tests/support/FullDisk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace testing_support {

namespace {
// In a folder of its own, so that the files a test lists are the program's only.
const char* const FillerFolder = ".room";

qint64 largestFileIn(const QString& folder) {
    qint64 largest = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) largest = std::max(largest, QFileInfo(it.next()).size());
    return largest;
}
}  // namespace

FullDisk::FullDisk(const QString& folder) : folder_(folder) {
    QDir().mkpath(folder_);
    mounted_ = RunningAsRoot() &&
               ::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", 0, "size=8m,mode=0777") == 0;
}

FullDisk::~FullDisk() {
    limit_.reset();
    // A lazy unmount succeeds even while files in the folder are still open.
    if (mounted_) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

void FullDisk::fill(qint64 room) {
    if (!mounted_) {
        // With a largest file of 40000 bytes and a room of 1000, the limit is 41000.
        limit_ = std::make_unique<FileSizeLimit>(rlim_t(largestFileIn(folder_) + room));
        return;
    }
    QDir(folder_).mkdir(FillerFolder);
    const QByteArray filler = QFile::encodeName(QDir(folder_).filePath(QString(FillerFolder) + "/filler"));
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(folder_).constData(), &disk) != 0) return;
    const qint64 free = qint64(disk.f_bavail) * qint64(disk.f_frsize);
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // Allocates real blocks, which a merely extended, sparse file would not occupy. With 8388608
    // bytes free and a room of 100000, the filler takes 8288608.
    if (free > room) ::posix_fallocate(fd, 0, free - room);
    ::close(fd);
}

void FullDisk::empty() {
    limit_.reset();
    if (mounted_) QDir(QDir(folder_).filePath(FillerFolder)).removeRecursively();
}

}  // namespace testing_support
