#pragma once

#include <QString>

namespace db {

// True when another program holds the database file, so that it cannot be
// copied in a consistent state: taking the file exclusively is refused.
bool IsDatabaseHeldElsewhere(const QString& path);

// 0 when the database file opens with DatabasePassword() and passes SQLite's
// quick check; 3343 when the check finds damage, or the open's number. The
// compaction reads only the tables' rows, so damage elsewhere would pass it
// unseen.
int CheckDatabaseWhole(const QString& path);

// Compacts `source` into `destination` so that the copy carries
// DatabasePassword(). The copy is made in a private temporary file beside the
// destination, checked to open with the password and to pass SQLite's quick
// check, written through to the disk
// and only then renamed into place (replacing a file of that name), so the
// destination is either the whole new copy or untouched. 0, or the number of
// the step that failed (3043 when the disk is full or cannot be written);
// nothing is left behind then. The copy has the database's permissions for
// its owner and group and none for others.
// While it works, the temporary file is held (app::PrivateFile), so that the
// clean-up of interrupted backups leaves it alone. Under StopAtEnd, the
// system's end stops it like a failure.
int MakeBackupCopy(const QString& source, const QString& destination);

}  // namespace db
