#pragma once

#include "database/engine/ReadResult.h"

#include <QString>

namespace db {

class Database;

// How a file "carries a password": a salted hash in a table of our own whose
// name starts like the old engine's system tables, so the structure check skips
// it. An access check that keeps the program's rules (a file with another
// password does not open), not encryption.
inline const QString kPasswordTable = QStringLiteral("MSysAccess");

// Whether the file carries a password, and whether this one is it (true when it
// carries none); a failed read gives the engine's error, never an answer.
ReadResult<bool> CarriesPassword(Database& db);
ReadResult<bool> PasswordMatches(Database& db, const QString& password);
// Stores the hash of password, or removes it when password is empty; 0 or the error number.
int StorePassword(Database& db, const QString& password);

}  // namespace db
