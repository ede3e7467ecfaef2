#pragma once

#include "database/engine/ReadResult.h"

#include <QtGlobal>

namespace db {

class Database;

// A mark that moves whenever what the open file holds may have changed: every
// insert, update or delete this connection ran (cascades included), every
// rollback on it (which takes back what a mark read before it vouched for),
// every commit another connection or process made, and every change of the
// tables' layout. A file opened again, or another file, gives a mark of its
// own. Two equal marks mean nothing was written or taken back between them,
// so what was read at the first still holds at the second.
struct FileVersion {
    quint64 connection = 0;
    qint64 ownChanges = -1;
    quint64 rollbacks = 0;
    qint64 otherCommits = -1;
    qint64 layout = -1;
    bool operator==(const FileVersion&) const = default;
    // True when both marks were read and nothing was written between them.
    bool unchangedSince(const FileVersion& earlier) const { return ownChanges >= 0 && *this == earlier; }
};

// The file's mark now; when the engine fails, an unread mark (never
// unchanged) with the error. Read it before the rows it is to vouch for: a
// change that lands between the mark and the read then moves the next mark,
// and is never missed.
ReadResult<FileVersion> CurrentFileVersion(Database& db);

}  // namespace db
