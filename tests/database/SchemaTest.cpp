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
int countRows(db::Database& db, const QString& table) {
    db::Statement st(db, "SELECT count(*) FROM " + table);
    return st.next() ? st.value(0).toInt() : -1;
}
}  // namespace

TEST(CreateNewDatabase, MakesExactlyTheFiveTablesAndTheSeedKeys) {
    Folder folder;
    db::Database db;
    createSeeded(folder.file("vtn.mdb"), db);
    EXPECT_EQ(db.TableDefs(), QStringList({"Measures", "Patients", "Groups", "Races", "Version"}));
    EXPECT_EQ(db.TableDefinition("Measures").Fields.size(), 51u);
    EXPECT_EQ(db.TableDefinition("Patients").Fields.size(), 11u);

    db::Recordset groups = db.OpenRecordset("SELECT GroupID, [Group], ReadOnly FROM Groups ORDER BY GroupID");
    ASSERT_EQ(groups.RecordCount(), 2);
    EXPECT_EQ(groups.field("Group").toString(), "All");
    EXPECT_EQ(groups.field("GroupID").toInt(), 1);
    EXPECT_EQ(groups.field("ReadOnly"), QVariant(false));
    groups.MoveNext();
    EXPECT_EQ(groups.field("Group").toString(), "Default");
    EXPECT_EQ(groups.field("GroupID").toInt(), 2);

    const QStringList races{"(Unknown)", "Caucasian", "Black", "Hispanic", "Asian"};
    db::Recordset rs = db.OpenRecordset("SELECT RaceID, Race FROM Races ORDER BY RaceID");
    for (int i = 0; i < races.size(); ++i, rs.MoveNext()) {
        EXPECT_EQ(rs.field("RaceID").toInt(), i + 1);
        EXPECT_EQ(rs.field("Race").toString(), races[i]);
    }
    db::Recordset version = db.OpenRecordset("SELECT * FROM Version");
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

    EXPECT_FALSE(QFile::exists(path + "-journal"));
    const QStringList aside = QDir(folder.dir.path()).entryList({"vtn.replaced-*.mdb"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(fileBytes(folder.file(aside[0])), "a user's old data");
    EXPECT_EQ(fileBytes(folder.file(aside[0]) + "-journal"), "a stale journal");

    db::Database db;
    ASSERT_EQ(db.open(path, db::OpenMode::Exclusive, QString()), 0);
    EXPECT_EQ(db.TableDefs().size(), 5);
    EXPECT_EQ(countRows(db, "Groups"), 0);
}

TEST(CreateNewDatabase, FailsInAFolderThatDoesNotExist) {
    Folder folder;
    EXPECT_THROW(db::CreateNewDatabase(folder.file("missing/vtn.mdb")), db::Error);
}

TEST(MeasuresTable, AppliesDefaultsAndRefusesEmptyTextWhereTheLayoutDoes) {
    Folder folder;
    db::Database db;
    createSeeded(folder.file("vtn.mdb"), db);
    const int patient = addPatient(db, "Doe, Jane");
    const int id = addMeasure(db, {.patientId = patient});
    db::Recordset rs = db.OpenRecordset("SELECT * FROM Measures WHERE MeasureID = ?", {id});
    for (const char* f : {"IOPG", "TearFilmValue", "m_K6", "b_PP", "IA_WS", "SA_CRF", "TimeIn", "CCTSD"})
        EXPECT_EQ(rs.field(f), QVariant(0.0f)) << f;
    EXPECT_EQ(rs.field("QualityIndex"), QVariant(0.0));
    EXPECT_EQ(rs.field("BestWeighted"), QVariant(false));
    EXPECT_TRUE(rs.field("Notes3").isNull());

    const struct { const char* field; bool accepted; int error; } cases[] = {
        {"Eye", false, db::err::ZeroLength},         {"VTNSerialNumber", false, db::err::ZeroLength},
        {"VTNSoftware", false, db::err::ZeroLength}, {"PCSoftware", false, db::err::ZeroLength},
        {"Pressure", false, db::err::ZeroLength},    {"Applanation", false, db::err::ZeroLength},
        {"Notes3", true, 0},                         {"VTN_Generation", true, 0},
        {"Meds", true, 0},                           {"Indexes", true, 0},
    };
    for (const auto& c : cases) {
        const int rc = db.Execute(QString("UPDATE Measures SET %1 = ? WHERE MeasureID = ?").arg(c.field), {QString(""), id});
        EXPECT_EQ(rc, c.error) << c.field;
    }
    EXPECT_EQ(db.Execute("UPDATE Measures SET Eye = 'RL' WHERE MeasureID = ?", {id}), db::err::FieldTooSmall);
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
    ASSERT_EQ(db.Relations().size(), 1u);
    const db::RelationDef r = db.Relations().front();
    EXPECT_EQ(r.Name, "tblPatientstblMeasures");
    EXPECT_EQ(r.Table, "Patients");
    EXPECT_EQ(r.ForeignTable, "Measures");
    EXPECT_EQ(r.Attributes, 4352);

    EXPECT_EQ(db.Execute("DELETE FROM Patients WHERE PatientID = ?", {gone}), 0);
    EXPECT_EQ(countRows(db, "Measures"), 1);
    EXPECT_EQ(db.Execute("UPDATE Patients SET PatientID = 70000 WHERE PatientID = ?", {kept}), 0);
    db::Statement st(db, "SELECT PatientID FROM Measures");
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toInt(), 70000);
    EXPECT_EQ(db.Execute("UPDATE Measures SET PatientID = 12345"), db::err::RelatedRecordRequired);
}

TEST(SchemaLookup, FindsTablesAndFieldsInAnyLetterCase) {
    Folder folder;
    db::Database db;
    createSeeded(folder.file("vtn.mdb"), db);
    EXPECT_TRUE(db::TableExists(db, "measures"));
    EXPECT_TRUE(db::TableExists(db, "VERSION"));
    EXPECT_FALSE(db::TableExists(db, "Doctors"));
    EXPECT_TRUE(db::FieldExists(db, "Measures", "iopcc"));
    EXPECT_FALSE(db::FieldExists(db, "Measures", "Pachymetry"));
    EXPECT_FALSE(db::FieldExists(db, "Doctors", "Name"));
    db.Close();
    EXPECT_FALSE(db::TableExists(db, "Measures"));
    EXPECT_FALSE(db::FieldExists(db, "Measures", "IOPCC"));
}
