#pragma once

#include "database/engine/ReadResult.h"

#include "database/BestMeasures.h"

#include <QString>
#include <cstdint>

namespace app { struct AppContext; }

namespace db {

class Database;

// Brings the file at path, written by an earlier version of the program, to the
// current layout and stamps it with the running version: the missing tables and
// fields are added (new fields at the end of their tables, rows and column order
// kept), field rules brought up to date, the relation made, every patient's
// Location set to "<Doctor Name> - <Practice Name>", the measures of older
// layouts filled in (session, generation "I" with the outward calibration
// copied, program version "0"), WS and best rows computed again, averages
// computed where they were missing, measures without a patient removed.
// Finally the scheduled backup is switched on. The names and the backup
// settings are those of ctx.
//
// Opens the file itself with OpenMeasurementDatabase, only reads it, and builds
// the upgraded file beside it, which takes its place (and its permissions) when
// complete; db is left open on the upgraded file at path. On any failure the file
// is left as it was, nothing of the new one stays behind, and the error number is
// returned (0 on success). Pending events run during the row loops, so a busy
// window keeps repainting. The system's end (StopAtEnd) stops it within about
// a second as such a failure, with err::Interrupted.
// recalculation: the workers of the recomputation of WS and best rows, and how
// far it has come (the longest step by far).
int UpgradeDatabase(Database& db, const app::AppContext& ctx, const QString& path,
                    const RecalculateOptions& recalculation = {});

// The version of the database: 100 x Major + Minor of its last Version row;
// 0 when there is none or the number leaves the 16-bit range. A read that
// fails (the table missing, the database closed) gives its error.
ReadResult<std::int16_t> GetDatabaseVersion(Database& db);

// Appends a Version row for the running program. Throws db::Error on failure.
void AddVersionRecord(Database& db);

}  // namespace db
