#pragma once

#include <QString>

namespace db {

class Database;
class Workspace;

// The one connection of the run: every subsystem runs its SQL on it. It stays
// the same object for the whole run; opening another file replaces what it holds.
Database& DBConnection();
Workspace& DBWorkspace();

// Opens path exclusively and writable into DBConnection with DatabasePassword(),
// then removes the password from the file (a file without one keeps none).
// Returns 0, or the engine's number with DBConnection unchanged: 3051 when
// another program holds the file or permission is missing, 3024 missing,
// 3343 not a database, 3031 another password. Callers close the previous file first.
int OpenMeasurementDatabase(const QString& path);

// Closes DBConnection; closing what is closed is harmless.
void CloseMeasurementDatabase();

// True when the file opens (shared) with DatabasePassword() and its structure
// check gives 1 or 2. Leaves DBConnection and the file's password alone.
bool IsValidDatabase(const QString& path);

// Deletes every measure whose patient does not exist (measures with no patient
// number at all are kept). Throws db::Error on the engine's failure.
void DeleteOrphanMeasures(Database& db);

}  // namespace db
