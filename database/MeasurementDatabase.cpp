/*
 * Opens, checks and tidies a measurement file through the engine. Failure is reported in three
 * ways: opening returns the engine's number, the validity check folds it into false, and the
 * deletion throws.
 */
#include "database/MeasurementDatabase.h"

#include "database/engine/Database.h"
#include "database/DatabasePassword.h"
#include "database/engine/JetErrors.h"
#include "database/StructureCheck.h"
#include "database/engine/Workspace.h"

namespace db {

int OpenMeasurementDatabase(Database& db, const QString& path) {
    Database opened;
    // The connection outlives the temporary Workspace, which is gone after this statement; db is
    // assigned only once the open has succeeded, so a failure leaves it alone.
    const int rc = Workspace().OpenDatabase(opened, path, OpenMode::Exclusive, DatabasePassword());
    if (rc != 0) return rc;
    opened.NewPassword(DatabasePassword(), QString());  // refused for a file that carries none
    db = std::move(opened);
    return 0;
}

void CloseMeasurementDatabase(Database& db) { db.Close(); }

bool IsValidDatabase(const QString& path) {
    Workspace workspace;
    Database probe;
    if (workspace.OpenDatabase(probe, path, OpenMode::Shared, DatabasePassword()) != 0) return false;
    const ReadResult<int> structure = CheckDatabaseStructure(probe);
    const bool valid = structure.ok() && (structure.value == 1 || structure.value == 2);
    probe.Close();
    workspace.Close();
    return valid;
}

void DeleteOrphanMeasures(Database& db) {
    const int rc = db.Execute(QStringLiteral(
        "DELETE FROM Measures WHERE PatientID IS NOT NULL AND PatientID NOT IN (SELECT PatientID FROM Patients)"));
    if (rc != 0) throw Error(rc, db.lastErrorText());
}

}  // namespace db
