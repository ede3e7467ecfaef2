#include "database/engine/FileVersion.h"

#include "database/engine/Connection.h"
#include "database/engine/Database.h"
#include "database/engine/Statement.h"

namespace db {

ReadResult<FileVersion> CurrentFileVersion(Database& db) {
    // total_changes() counts this connection's row changes, and never down when
    // a rollback takes them back: the connection counts its rollbacks. data_version
    // moves only when another connection commits; schema_version moves with every
    // change of the layout, which this connection's change count leaves out.
    Statement st(db, QStringLiteral("SELECT total_changes(), data_version, schema_version "
                                    "FROM pragma_data_version, pragma_schema_version"));
    if (!st.next() || !db.connection()) return ResultOf(st, FileVersion{});
    return ResultOf(st, FileVersion{db.connection()->serial, st.integer(0), db.connection()->rollbacks,
                                         st.integer(1), st.integer(2)});
}

}  // namespace db
