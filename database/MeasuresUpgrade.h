#pragma once

#include "database/RecalculatedRows.h"
#include "database/engine/Definitions.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <vector>

namespace db {

class Database;

// What the upgrade makes of the measures table.
struct MeasuresUpgrade {
    TableDef target;  // Measures as it is to be: fields, rules, the relation to Patients
    // Older rows: fields that take another field's value (the session its
    // measure's time, the outward calibration the inward one), and fields that
    // take a value (the generation, the program version).
    QHash<QString, QString> copiedFrom;
    QHash<QString, QVariant> setTo;
    bool averages = false;  // the file had no averages: every best row gets its session's
};

// Reads the rows of the measures table once, a batch of whole sessions at a
// time, for the analysis of their signals (on worker threads), computes WS,
// tear-film values and best rows again (averages where asked), and copies every
// row once into into, the measures table of its new form in another file (a
// quoted, schema-qualified name), with its new values and the older rows'
// fills. Part of the caller's transaction, relations off. Returns the best rows
// whose averages FinishUpgradedMeasures finds by lookup. Throws db::Error.
std::vector<Scored> CopyUpgradedMeasures(Database& db, const MeasuresUpgrade& upgrade, const QString& into,
                                         const RecalculateOptions& recalculation);

// On the new file, in its transaction: the averages of the sessions found by
// lookup written, the measures without a patient removed, the relation checked.
void FinishUpgradedMeasures(Database& db, const std::vector<Scored>& byLookup);

}  // namespace db
