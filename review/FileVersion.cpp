#include "review/FileVersion.h"

#include "database/engine/Statement.h"

namespace review {

db::ReadResult<FileVersion> CurrentFileVersion(db::Database& db) {
    // total_changes() counts this connection's row changes; data_version moves
    // only when another connection commits.
    db::Statement st(db, "SELECT total_changes(), data_version FROM pragma_data_version");
    if (!st.next()) return db::ResultOf(st, FileVersion{});
    return db::ResultOf(st, FileVersion{st.value(0).toLongLong(), st.value(1).toLongLong()});
}

}  // namespace review
