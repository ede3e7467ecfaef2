/*
 * Opens and creates databases through Database, and compacts one file into another.
 * CompactDatabase first copies the source under its own password and then changes the password of
 * the copy; each step has its own scope, so its Database is closed before the next one starts. The
 * first non-zero error number skips the remaining steps and leads to the cleanup.
 */
#include "database/engine/Workspace.h"

#include "database/engine/Database.h"
#include "database/engine/PasswordStore.h"

#include <QFileInfo>

namespace db {

int Workspace::OpenDatabase(Database& into, const QString& path, OpenMode mode, const QString& password) {
    return into.open(path, mode, password);
}

int Workspace::CreateDatabase(Database& into, const QString& path) { return into.create(path); }

int CompactDatabase(const QString& source, const QString& destination,
                    const QString& destinationPassword, const QString& sourcePassword) {
    const bool existedEmpty = QFileInfo::exists(destination);
    int rc = 0;
    bool carried = false;
    {
        Database from;
        rc = from.open(source, OpenMode::ReadOnly, sourcePassword);
        if (rc == 0) {
            const ReadResult<bool> carries = from.carriesPassword();
            carried = carries.value;
            rc = carries.ok() ? from.Execute(QStringLiteral("VACUUM INTO ?"), {destination}) : carries.error;
        }
    }
    if (rc == 0) {
        Database copy;
        // The copy starts out under the source's password, if the source carries one, and gets its
        // own in the next step.
        rc = copy.open(destination, OpenMode::Exclusive, carried ? sourcePassword : QString());
        if (rc == 0) rc = copy.NewPassword(carried ? sourcePassword : QString(), destinationPassword);
    }
    if (rc != 0 && QFileInfo::exists(destination)) {
        // A file that stood here beforehand is emptied, not removed, so it keeps its permissions.
        if (existedEmpty) QFile::resize(destination, 0);
        else QFile::remove(destination);
    }
    return rc;
}

}  // namespace db
