/*
 * Runs the schema code against real database files in temporary folders and reads the result back
 * through the engine's own queries. Each test starts from a fresh folder, so the tests share no
 * state; most let createSeeded build and open the file, while two call CreateNewDatabase directly
 * to see what it does to the disk by itself. The checks go from the table layout to the rules the
 * engine enforces on writes: defaults, refused values, cascades and required parents. Writes
 * through Execute report an error code, with 0 for success, whereas CreateNewDatabase reports
 * failure by throwing db::Error.
 */
#include "tests/support/DatabaseFiles.h"

#include "database/engine/JetErrors.h"
#include "database/engine/Recordset.h"
#include "database/Schema.h"
#include "database/SchemaLookup.h"
#include "database/engine/Statement.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace testing_db;

namespace {
// The table name is spliced into the SQL because a name cannot be bound as a parameter. The result
// is -1 when the query yields no row, so a failed read cannot pass for an empty table in the
// checks against 0.
int countRows(db::Database& db, const QString& table) {
    db::Statement st(db, "SELECT count(*) FROM " + table);
    return st.next() ? st.value(0).toInt() : -1;
}
}  // namespace

TEST(CreateNewDatabase, MakesExactlyTheFiveTablesAndTheSeedKeys) {
    Folder folder;
    db::Database db;
    createSeeded(folder.file("vtn.mdb"), db);
    // The lists are compared element by element, so the order in which the tables are reported
    // counts as well as their names.
    EXPECT_EQ(db.TableDefs().value, QStringList({"Measures", "Patients", "Groups", "Races", "Version"}));
    EXPECT_EQ(db.TableDefinition("Measures").value.Fields.size(), 51u);
    EXPECT_EQ(db.TableDefinition("Patients").value.Fields.size(), 11u);

    db::Recordset groups = testing_db::rowsOf(db, "SELECT GroupID, [Group], ReadOnly FROM Groups ORDER BY GroupID");
    // A fatal check, because the lines below read the current row and would mean nothing with
    // another count.
    ASSERT_EQ(groups.RecordCount(), 2);
    EXPECT_EQ(groups.field("Group").toString(), "All");
    EXPECT_EQ(groups.field("GroupID").toInt(), 1);
    EXPECT_EQ(groups.field("ReadOnly"), QVariant(false));
    groups.MoveNext();
    EXPECT_EQ(groups.field("Group").toString(), "Default");
    EXPECT_EQ(groups.field("GroupID").toInt(), 2);

    const QStringList races{"(Unknown)", "Caucasian", "Black", "Hispanic", "Asian"};
    db::Recordset rs = testing_db::rowsOf(db, "SELECT RaceID, Race FROM Races ORDER BY RaceID");
    // RaceID is expected to run from 1 in list order, so index 0, "(Unknown)", must have key 1 and
    // "Asian" key 5.
    for (int i = 0; i < races.size(); ++i, rs.MoveNext()) {
        EXPECT_EQ(rs.field("RaceID").toInt(), i + 1);
        EXPECT_EQ(rs.field("Race").toString(), races[i]);
    }
    db::Recordset version = testing_db::rowsOf(db, "SELECT * FROM Version");
    ASSERT_EQ(version.RecordCount(), 1);
    EXPECT_EQ(version.field("VersionID").toInt(), 1);
    EXPECT_EQ(version.field("Major").toInt(), 5);
    EXPECT_EQ(version.field("Minor").toInt(), 2);
    EXPECT_EQ(version.field("Revision").toInt(), 0);
    // The engine's yes/no test of the other windows finds the seed groups.
    db::Statement st(db, "SELECT count(*) FROM Groups WHERE ReadOnly = FALSE");
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toInt(), 2);
    EXPECT_EQ(countRows(db, "Patients"), 0);
    EXPECT_EQ(countRows(db, "Measures"), 0);
}

TEST(CreateNewDatabase, MovesAnExistingFileAndItsJournalAsideInsteadOfDeletingThem) {
    Folder folder;
    const QString path = folder.file("vtn.mdb");
    writeFile(path, "a user's old data");
    writeFile(path + "-journal", "a stale journal");
    db::CreateNewDatabase(path);

    // SQLite takes a file named like the database plus "-journal" as its rollback journal, so the
    // old one must not stay beside the new database.
    EXPECT_FALSE(QFile::exists(path + "-journal"));
    // The pattern ends in ".mdb", so the journal that was moved along, whose name ends in
    // "-journal", does not match and the count stays 1.
    const QStringList aside = QDir(folder.dir.path()).entryList({"vtn.replaced-*.mdb"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(fileBytes(folder.file(aside[0])), "a user's old data");
    EXPECT_EQ(fileBytes(folder.file(aside[0]) + "-journal"), "a stale journal");

    db::Database db;
    ASSERT_EQ(db.open(path, db::OpenMode::Exclusive, QString()), 0);
    EXPECT_EQ(db.TableDefs().value.size(), 5);
    // CreateNewDatabase by itself leaves Groups empty; the two groups seen in the first test are
    // added by the seeding, not with the tables.
    EXPECT_EQ(countRows(db, "Groups"), 0);
}

TEST(CreateNewDatabase, FailsInAFolderThatDoesNotExist) {
    Folder folder;
    // The parent folder "missing" is not created on the way; the call throws instead.
    EXPECT_THROW(db::CreateNewDatabase(folder.file("missing/vtn.mdb")), db::Error);
}

TEST(MeasuresTable, AppliesDefaultsAndRefusesEmptyTextWhereTheLayoutDoes) {
    Folder folder;
    db::Database db;
    createSeeded(folder.file("vtn.mdb"), db);
    const int patient = addPatient(db, "Doe, Jane");
    const int id = addMeasure(db, {.patientId = patient});
    db::Recordset rs = testing_db::rowsOf(db, "SELECT * FROM Measures WHERE MeasureID = ?", {id});
    for (const char* f : {"IOPG", "TearFilmValue", "m_K6", "b_PP", "IA_WS", "SA_CRF", "TimeIn", "CCTSD"})
        EXPECT_EQ(rs.field(f), QVariant(0.0f)) << f;
    EXPECT_EQ(rs.field("QualityIndex"), QVariant(0.0));
    EXPECT_EQ(rs.field("BestWeighted"), QVariant(false));
    // Notes3 has no default: a row added without it holds NULL, not an empty text.
    EXPECT_TRUE(rs.field("Notes3").isNull());

    // Each case names a text field and the code expected when an empty text is stored in it: the
    // first six refuse it, the last four accept it with 0.
    const struct { const char* field; bool accepted; int error; } cases[] = {
        {"Eye", false, db::err::ZeroLength},         {"VTNSerialNumber", false, db::err::ZeroLength},
        {"VTNSoftware", false, db::err::ZeroLength}, {"PCSoftware", false, db::err::ZeroLength},
        {"Pressure", false, db::err::ZeroLength},    {"Applanation", false, db::err::ZeroLength},
        {"Notes3", true, 0},                         {"VTN_Generation", true, 0},
        {"Meds", true, 0},                           {"Indexes", true, 0},
    };
    for (const auto& c : cases) {
        // QString("") is empty but not null, so this stores a zero-length text rather than a
        // missing value. The field name goes in through arg, since only values can be bound.
        const int rc = db.Execute(QString("UPDATE Measures SET %1 = ? WHERE MeasureID = ?").arg(c.field), {QString(""), id});
        EXPECT_EQ(rc, c.error) << c.field;
    }
    // Two characters are one too many for Eye, and the engine reports this instead of cutting the
    // text short.
    EXPECT_EQ(db.Execute("UPDATE Measures SET Eye = 'RL' WHERE MeasureID = ?", {id}), db::err::FieldTooSmall);
    // A yes/no field refuses 1 as its true value; the session average tests store true as -1.
    EXPECT_EQ(db.Execute("UPDATE Measures SET BestWeighted = 1 WHERE MeasureID = ?", {id}), db::err::ValidationRule);
}

TEST(PatientsRelation, CascadesDeletesAndKeyChangesAndIsCreatedOnce) {
    Folder folder;
    db::Database db;
    createSeeded(folder.file("vtn.mdb"), db);
    const int kept = addPatient(db, "Keep, Kim");
    const int gone = addPatient(db, "Gone, Gus");
    addMeasure(db, {.patientId = kept});
    addMeasure(db, {.patientId = gone});
    addMeasure(db, {.patientId = gone, .eye = "L"});

    db::CreatePatientsRelation(db);  // exists already: nothing happens
    // Still one relation after the second call, so creating it again neither fails nor adds a
    // duplicate.
    ASSERT_EQ(db.Relations().value.size(), 1u);
    const db::RelationDef r = db.Relations().value.front();
    EXPECT_EQ(r.Name, "tblPatientstblMeasures");
    EXPECT_EQ(r.Table, "Patients");
    EXPECT_EQ(r.ForeignTable, "Measures");
    EXPECT_EQ(r.Attributes, 4352);

    EXPECT_EQ(db.Execute("DELETE FROM Patients WHERE PatientID = ?", {gone}), 0);
    // Of the three measures, two belonged to the deleted patient, which leaves the one of the kept
    // patient.
    EXPECT_EQ(countRows(db, "Measures"), 1);
    // Changing the parent's key must carry over to the remaining measure, which is read back below
    // with 70000.
    EXPECT_EQ(db.Execute("UPDATE Patients SET PatientID = 70000 WHERE PatientID = ?", {kept}), 0);
    db::Statement st(db, "SELECT PatientID FROM Measures");
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toInt(), 70000);
    // No patient has the key 12345, so the measure cannot be pointed at it; the relation guards
    // the child side too.
    EXPECT_EQ(db.Execute("UPDATE Measures SET PatientID = 12345"), db::err::RelatedRecordRequired);
}

TEST(SchemaLookup, FindsTablesAndFieldsInAnyLetterCase) {
    Folder folder;
    db::Database db;
    createSeeded(folder.file("vtn.mdb"), db);
    const struct {
        const char* table;
        const char* field;  // null: the table is looked up
        bool found;
    } cases[] = {{"measures", nullptr, true},      {"VERSION", nullptr, true},
                 {"Doctors", nullptr, false},      {"Measures", "iopcc", true},
                 {"Measures", "Pachymetry", false}, {"Doctors", "Name", false}};
    // The lambda holds db by reference, so the same lookups can be repeated after the file is
    // closed.
    const auto lookUp = [&db](const char* table, const char* field) {
        return field ? db::FieldExists(db, table, field) : db::TableExists(db, table);
    };
    for (const auto& c : cases) {
        const db::ReadResult<bool> found = lookUp(c.table, c.field);
        // A missing table or field is an answer, not an error: error stays 0 and value is false,
        // even for a field of a table that does not exist.
        EXPECT_EQ(found.error, 0) << c.table;
        EXPECT_EQ(found.value, c.found) << c.table << "." << (c.field ? c.field : "");
    }
    // A closed file answers neither yes nor no.
    db.Close();
    for (const auto& c : cases) EXPECT_EQ(lookUp(c.table, c.field).error, db::err::ObjectClosed) << c.table;
}
