#pragma once

#include "database/engine/Definitions.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace db {

class Database;
struct RecalculateOptions;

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

// Brings Measures to upgrade.target with one write of every row: the rows are read
// once for the analysis of their signals (on worker threads), WS, tear-film values
// and best rows computed again (averages where asked), and every row is copied
// once into the table's new form with its new values and the older rows' fills.
// Measures without a patient are left behind; the session indexes are made. Part
// of the caller's transaction, relations off. Throws db::Error.
void UpgradeMeasures(Database& db, const MeasuresUpgrade& upgrade, const RecalculateOptions& recalculation);

}  // namespace db
