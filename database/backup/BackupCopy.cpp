#include "database/backup/BackupCopy.h"

#include "core/FileLock.h"
#include "core/Paths.h"
#include "database/engine/Database.h"
#include "database/DatabasePassword.h"
#include "database/engine/JetErrors.h"
#include "database/engine/Workspace.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace db {

namespace {
// The copy opens with the password and carries it (or none while no password
// is configured).
bool opensAsBackup(const QString& path) {
    Database copy;
    if (copy.open(path, false, true, DatabasePassword()) != 0) return false;
    return copy.carriesPassword() == !DatabasePassword().isEmpty();
}

// Writes the file's data (or a folder's entries) through to the disk, so the
// older copies are deleted only after the new one would survive a power cut.
bool syncToDisk(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

bool IsBackupCopyInProgress(const QString& file) {
    // A journal whose copy is gone belongs to no running backup.
    return app::IsFileHeld(app::WithoutJournalSuffix(file));
}

bool IsDatabaseHeldElsewhere(const QString& path) {
    Database probe;
    return probe.open(path, true, false, DatabasePassword()) == err::NoPermission;
}

bool MakeBackupCopy(const QString& source, const QString& destination) {
    const QFileInfo target(destination);
    QTemporaryFile temp(app::JoinPath(target.absolutePath(), '.' + target.completeBaseName() + "-XXXXXX.tmp"));
    if (!temp.open()) return false;
    const app::HeldFile atWork(temp.fileName());
    // The database's own access for its owner and group; never for others.
    const QFile::Permissions ownerAndGroup =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    temp.setPermissions((QFileInfo(source).permissions() & ownerAndGroup) | QFile::ReadOwner | QFile::WriteOwner);
    temp.close();  // the empty file stays until temp is destroyed; the compaction fills it
    const QString copy = temp.fileName();
    if (CompactDatabase(source, copy, DatabasePassword(), DatabasePassword()) != 0) return false;
    if (!opensAsBackup(copy) || !syncToDisk(copy)) return false;
    if (std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(destination).constData()) != 0)
        return false;
    temp.setAutoRemove(false);  // it carries the destination's name now
    syncToDisk(target.absolutePath());
    return true;
}

}  // namespace db
