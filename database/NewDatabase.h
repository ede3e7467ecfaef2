#pragma once

#include <QString>

namespace db {

// What a new file holds besides the tables: nothing, or the seed rows and the
// version row of a first start (FillDefaultValues).
enum class NewDatabaseRows { None, Defaults };

// Makes a new database file at path in the current layout, whole or not at
// all: it is built in a private temporary file in the same folder (tables,
// relation, indexes and the rows asked for), written through to the disk, and
// only then given its name, so a crash or a kill leaves either no new file or
// the complete one. A file already at path is first moved aside under a
// time-stamped name, with its journal, never deleted: the name it got is
// returned (empty when no file was there), for the user to be told. What
// earlier creations that were killed left in the folder is removed first.
// Throws db::Error; nothing of the new file is left behind then.
QString CreateNewDatabase(const QString& path, NewDatabaseRows rows = NewDatabaseRows::None);

// Where CreateNewDatabase moves an existing file: "<name>.replaced-<yyyyMMddHHmmss>.<ext>".
QString ReplacedFileName(const QString& path);

}  // namespace db
