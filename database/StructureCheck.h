#pragma once

#include "database/engine/ReadResult.h"

namespace db {

class Database;

// Which layout an open database holds: 1 the current one, 2 an older one the
// upgrade converts, 0 none of ours (another table, a field the program never
// had, none of the five tables at all). Table and field names match in any
// letter case and fields in any order; the engine's own tables (names starting
// "MSys") are skipped. A read that fails gives its error and no layout.
ReadResult<int> CheckDatabaseStructure(Database& db);

}  // namespace db
