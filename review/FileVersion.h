#pragma once

#include "database/engine/ReadResult.h"

#include <QtGlobal>

namespace db { class Database; }

namespace review {

// A mark that moves whenever rows of the open file change: every insert,
// update or delete this connection ran (cascades included), and every commit
// another connection made. Two equal marks mean nothing was written between
// them, so what was read at the first still holds at the second.
struct FileVersion {
    qint64 ownChanges = -1;
    qint64 otherCommits = -1;
    bool operator==(const FileVersion&) const = default;
    // True when both marks were read and nothing was written between them.
    bool unchangedSince(const FileVersion& earlier) const { return ownChanges >= 0 && *this == earlier; }
};

// The file's mark now. A read that fails gives an unread mark (never
// unchanged), with its error.
db::ReadResult<FileVersion> CurrentFileVersion(db::Database& db);

}  // namespace review
