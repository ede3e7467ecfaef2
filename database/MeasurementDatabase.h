#pragma once

#include <QString>

namespace db {

class Database;

// Opens path exclusively and writable into db (the program's one connection,
// which app/ owns) with DatabasePassword(), then removes the password from the
// file (a file without one keeps none). Returns 0, or the engine's number with
// db unchanged: 3051 when another program holds the file or permission is
// missing, 3024 missing, 3343 not a database, 3031 another password. Callers
// close the previous file first.
int OpenMeasurementDatabase(Database& db, const QString& path);

// Closes db; closing what is closed is harmless.
void CloseMeasurementDatabase(Database& db);

// True when the file opens (shared) with DatabasePassword() and its structure
// check gives 1 or 2; a file whose structure cannot be read is not valid.
// Leaves every open connection and the file's password alone.
bool IsValidDatabase(const QString& path);

// Deletes every measure whose patient does not exist (measures with no patient
// number at all are kept). Throws db::Error on the engine's failure.
void DeleteOrphanMeasures(Database& db);

}  // namespace db
