#include "database/backup/BackupCopy.h"

#include "core/FileLock.h"
#include "core/Paths.h"
#include "core/WholeFile.h"
#include "database/engine/Database.h"
#include "database/DatabasePassword.h"
#include "database/engine/JetErrors.h"
#include "database/engine/Workspace.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace db {

namespace {
int checkWhole(Database& file, const QString& path) {
    const int rc = file.open(path, false, true, DatabasePassword());
    return rc != 0 ? rc : QuickCheck(file);
}

// The copy is whole and carries the password (or none while no password is
// configured).
bool isWholeBackup(const QString& path) {
    Database copy;
    return checkWhole(copy, path) == 0 && copy.carriesPassword() == !DatabasePassword().isEmpty();
}
}  // namespace

int CheckDatabaseWhole(const QString& path) {
    Database file;
    return checkWhole(file, path);
}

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
    // The older copies go only once the new one would survive a power cut.
    if (!isWholeBackup(copy) || !app::SyncFile(copy)) return false;
    if (std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(destination).constData()) != 0)
        return false;
    temp.setAutoRemove(false);  // it carries the destination's name now
    app::SyncFolder(target.absolutePath());
    return true;
}

}  // namespace db
