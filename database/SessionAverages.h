#pragma once

#include <QDateTime>
#include <QString>

namespace db {

class Database;

// The averages of one session (one SessionDate to the second, one Eye) written
// onto its best row. mode 1: the intelligent averages (IA_ fields) over the
// measures whose WS lies from the best WS minus one up to the best WS; mode 0:
// the straight averages (SA_ fields) over all of them. Callers run mode 1, then 0.
// A row without WS is outside the intelligent window but counts in the straight
// averages. Writes nothing when the session has no best row, no rows or none
// counted. Throws db::Error on the engine's failure or an empty value in a
// counted row (the best row always counts).
void CalculateSessionAverages(Database& db, const QDateTime& sessionDate, const QString& eye, int mode);

}  // namespace db
