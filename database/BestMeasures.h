#pragma once

namespace db {

class Database;

// Computes WS and the tear-film value of every stored measure again from its
// stored signals, then marks the best measure (highest WS; on equal WS the first
// stored) of every session of a right or left eye ("R" or "L" exactly, with a
// SessionDate). Pending events run after each row, so a busy window keeps
// repainting. Rows are read once and each is written only when something
// changes, all in one transaction.
//
// A measure whose stored signals are not exactly 400 valid samples each keeps
// its WS and tear-film value (nothing is computed from another row's samples).
// A session never ends with more than one best row. Session averages are not
// rebuilt here. A failure throws db::Error with nothing changed.
void RecalculateBestMeasures(Database& db);

}  // namespace db
