#pragma once

#include <QString>

namespace db {

// The database password: opens files that carry it (every backup, and files of
// earlier installations), and is given to every backup. It is kept in a file of
// its own in the shared data folder, readable by its owner and group only, and
// made at the first start. Never logged or shown.
inline const QString kDatabasePasswordFileName = QStringLiteral("DatabasePassword");

// The configured value ("" until loaded or set).
const QString& DatabasePassword();
void SetDatabasePassword(const QString& password);

// Reads the value from filePath and makes it the configured value. When the file
// is missing or empty, a new value of 13 letters and digits is generated and
// written first. An existing value is never replaced (backups depend on it).
// False when the file can be neither read nor written; the value is then "".
bool LoadDatabasePassword(const QString& filePath);

}  // namespace db
