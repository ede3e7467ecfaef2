#include "database/backup/BackupCopy.h"

#include "core/Paths.h"
#include "core/PrivateFile.h"
#include "core/WholeFile.h"
#include "database/engine/Database.h"
#include "database/DatabasePassword.h"
#include "database/engine/JetErrors.h"
#include "database/engine/StopAtEnd.h"
#include "database/engine/Workspace.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace db {

namespace {
int checkWhole(Database& file, const QString& path) {
    const int rc = file.open(path, OpenMode::ReadOnly, DatabasePassword());
    if (rc != 0) return rc;
    const ReadResult<bool> whole = QuickCheck(file);
    if (!whole.ok()) return whole.error;
    return whole.value ? 0 : err::NotADatabase;
}

// 0 when the copy is whole and carries the password (or none while no
// password is configured), else why not.
int backupCopyError(const QString& path) {
    Database copy;
    if (const int rc = checkWhole(copy, path); rc != 0) return rc;
    const ReadResult<bool> carries = copy.carriesPassword();
    if (!carries.ok()) return carries.error;
    return carries.value == !DatabasePassword().isEmpty() ? 0 : err::EngineFailure;
}
}  // namespace

int CheckDatabaseWhole(const QString& path) {
    Database file;
    return checkWhole(file, path);
}

bool IsDatabaseHeldElsewhere(const QString& path) {
    Database probe;
    return probe.open(path, OpenMode::Exclusive, DatabasePassword()) == err::NoPermission;
}

int MakeBackupCopy(const QString& source, const QString& destination) {
    const QFileInfo target(destination);
    // Held while it is at work, and removed with the journals the engine kept
    // beside it unless it takes the destination's place.
    app::PrivateFile temp(app::JoinPath(target.absolutePath(), '.' + target.completeBaseName() + "-XXXXXX.tmp"),
                          app::LeftoverOwners::Anyone);
    if (!temp.isOpen()) return FileCreationError(temp.error());
    // The database's own access for its owner and group; never for others.
    struct stat database {};
    const mode_t ownerAndGroup = ::stat(QFile::encodeName(source).constData(), &database) == 0
                                     ? (database.st_mode & 0660) : 0;
    ::fchmod(temp.handle(), ownerAndGroup | 0600);
    const QString copy = temp.path();
    if (const int rc = CompactDatabase(source, copy, DatabasePassword(), DatabasePassword()); rc != 0) return rc;
    if (const int rc = backupCopyError(copy); rc != 0) return rc;
    // The older copies go only once the new one would survive a power cut.
    // Writing a large copy to the disk may take longer than the system gives a
    // program that is to end: it is not begun then.
    if (WorkStopping()) return err::Interrupted;
    if (!app::SyncFile(copy)) return err::DiskError;
    if (!temp.renameTo(destination)) return err::NoPermission;
    app::SyncFolder(target.absolutePath());
    return 0;
}

}  // namespace db
