#pragma once

#include <QString>

namespace db {

class Database;
enum class OpenMode;

// The old engine's workspace: where databases are opened and created, and the
// compaction of a file into a new one. It holds no state of its own; a Database
// closes itself.
class Workspace {
public:
    int OpenDatabase(Database& into, const QString& path, OpenMode mode, const QString& password);
    int CreateDatabase(Database& into, const QString& path);
    void Close() {}
};

// Copies source, compacted, into destination, which must not exist or be an empty
// file (an empty private file made beforehand keeps its permissions). The copy
// carries destinationPassword; sourcePassword opens the source. The source must
// not be held exclusively. 0 or the error number; a failed copy is removed.
int CompactDatabase(const QString& source, const QString& destination,
                    const QString& destinationPassword, const QString& sourcePassword);

}  // namespace db
