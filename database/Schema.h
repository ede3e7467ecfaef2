#pragma once

#include "database/NewDatabase.h"
#include "database/engine/Definitions.h"

#include <QString>
#include <vector>

namespace db {

class Database;

// The running program's version, stamped into every file it creates or upgrades.
inline constexpr int kProgramMajor = 5;
inline constexpr int kProgramMinor = 2;
inline constexpr int kProgramRevision = 0;

// The current layout: Measures, Patients, Groups, Races and Version with every
// field's type, size, default and zero-length rule and the key of each, in
// creation order. The relation is separate (PatientsRelation).
std::vector<TableDef> CurrentLayout();
TableDef CurrentTable(const QString& name);  // one of the five; empty definition otherwise
RelationDef PatientsRelation();              // tblPatientstblMeasures

// The five tables of the current layout, the relation and the indexes, in one
// transaction, in a database that holds none of them. Throws db::Error.
void BuildCurrentLayout(Database& db);

// Creates tblPatientstblMeasures unless the database has a relation of that
// exact name. Throws when the engine refuses (measures of missing patients).
void CreatePatientsRelation(Database& db);

// The indexes of Measures behind the lookups by session (SessionDate and Eye:
// averages, best marks, the review window's sessions) and by patient (a patient's
// measures, the relation's cascades), made unless the file has them. Files
// without them are still ours, only slower. Throws db::Error.
void CreateMeasuresIndexes(Database& db);
// True for the name of one of those indexes.
bool IsMeasuresIndex(const QString& name);

// The seed rows of a new file: groups "All" (1) and "Default" (2), five races,
// the version row. Each insert on its own; one that fails leaves its row out.
void FillDefaultValues(Database& db);

// The seed rows of one table ("Groups" or "Races"; any other name adds none),
// for a table that had to be made in an existing file.
void FillDefaultRows(Database& db, const QString& table);


}  // namespace db
