/*
 * Checks how the measurement database is opened, closed and probed, and how measures without a
 * patient are deleted. The password lives outside the connection, set by SetDatabasePassword, so
 * the fixture sets it before each test and clears it afterwards to keep it from reaching other
 * tests. Opening a file takes a matching password off it, whereas probing with IsValidDatabase
 * must leave the file as it was.
 */
#include "tests/support/DatabaseFiles.h"
#include "tests/support/LayoutFixtures.h"

#include "database/DatabasePassword.h"
#include "database/engine/JetErrors.h"
#include "database/MeasurementDatabase.h"
#include "database/Schema.h"
#include "database/engine/Statement.h"

#include <gtest/gtest.h>

using namespace testing_db;

namespace {
struct WithPassword : ::testing::Test {
    Folder folder;
    db::Database connection;
    void SetUp() override { db::SetDatabasePassword("Abc123def4567"); }
    void TearDown() override {
        db::CloseMeasurementDatabase(connection);
        db::SetDatabasePassword(QString());
    }
    // Makes a new file, which has no password, and then gives it one over an exclusive connection.
    // That connection is local, so it is gone before the caller opens the file.
    QString fileWithPassword(const QString& name, const QString& password) {
        const QString path = folder.file(name);
        db::CreateNewDatabase(path);
        db::Database db;
        EXPECT_EQ(db.open(path, db::OpenMode::Exclusive, QString()), 0);
        EXPECT_EQ(db.NewPassword("", password), 0);
        return path;
    }
};
}  // namespace

TEST_F(WithPassword, OpeningAFileThatCarriesThePasswordRemovesIt) {
    const QString path = fileWithPassword("vtn.mdb", "Abc123def4567");
    ASSERT_EQ(db::OpenMeasurementDatabase(connection, path), 0);
    EXPECT_TRUE(connection.isOpen());
    EXPECT_FALSE(connection.carriesPassword().value);
    db::CloseMeasurementDatabase(connection);
    EXPECT_FALSE(connection.isOpen());
    db::CloseMeasurementDatabase(connection);  // closing twice is harmless
    EXPECT_EQ(db::OpenMeasurementDatabase(connection, path), 0);
    // The password is changed after the file has lost its own: the next open succeeds although the
    // file was made with a different one.
    db::SetDatabasePassword("Other000other");
    db::CloseMeasurementDatabase(connection);
    EXPECT_EQ(db::OpenMeasurementDatabase(connection, path), 0);  // no password left to check
}

TEST_F(WithPassword, AFailedOpenKeepsThePreviousConnection) {
    const QString good = folder.file("vtn.mdb");
    db::CreateNewDatabase(good);
    const QString other = fileWithPassword("other.mdb", "Xyz987wvu6543");
    // The bytes are kept to show that a refused password leaves the other file exactly as it was.
    const QByteArray before = fileBytes(other);
    ASSERT_EQ(db::OpenMeasurementDatabase(connection, good), 0);
    EXPECT_EQ(db::OpenMeasurementDatabase(connection, other), db::err::WrongPassword);
    EXPECT_EQ(fileBytes(other), before);
    EXPECT_EQ(db::OpenMeasurementDatabase(connection, folder.file("gone.mdb")), db::err::FileNotFound);
    EXPECT_EQ(db::OpenMeasurementDatabase(connection, good), db::err::NoPermission);  // held by ourselves
    // After three failed opens the connection must still be on the first file and still able to
    // write, which the insert below proves.
    EXPECT_EQ(connection.path(), QFileInfo(good).absoluteFilePath());
    EXPECT_EQ(connection.Execute("INSERT INTO Races (Race) VALUES ('Other')"), 0);
}

TEST_F(WithPassword, IsValidDatabaseProbesWithoutTakingOrChangingTheFile) {
    const QString current = fileWithPassword("vtn.mdb", "Abc123def4567");
    const QString older = folder.file("old.mdb");
    writeLayout(older, olderLayout({}));
    const QString foreign = folder.file("foreign.mdb");
    // A sound database file with a table of some other program: being readable is not enough to be
    // valid.
    writeLayout(foreign, Layout{{"Doctors", {db::KeyField("DoctorID")}, {}, {}}});
    const QString text = folder.file("text.mdb");
    writeFile(text, "not a database\n");
    const QString otherPassword = fileWithPassword("other.mdb", "Xyz987wvu6543");

    const QByteArray before = fileBytes(current);
    EXPECT_TRUE(db::IsValidDatabase(current));
    EXPECT_EQ(fileBytes(current), before);  // keeps its password
    EXPECT_TRUE(db::IsValidDatabase(older));
    EXPECT_FALSE(db::IsValidDatabase(foreign));
    EXPECT_FALSE(db::IsValidDatabase(text));
    EXPECT_FALSE(db::IsValidDatabase(otherPassword));
    EXPECT_FALSE(db::IsValidDatabase(folder.file("missing.mdb")));
    // The probes must not have gone through the connection used for the measurement database.
    EXPECT_FALSE(connection.isOpen());
}

TEST(DeleteOrphanMeasures, DeletesEveryMeasureOfAMissingPatientOnly) {
    Folder folder;
    const QString path = folder.file("old.mdb");
    // Without the relation between patients and measures, the inserts below can store rows whose
    // patient does not exist.
    writeLayout(path, olderLayout({.measuresFields = 41}));  // no relation yet
    db::Database db;
    ASSERT_EQ(db.open(path, db::OpenMode::Exclusive, QString()), 0);
    const int kept = addPatient(db, "Kept, Kim");
    // One measure of the patient who exists and four orphans: three share the number 40000, which
    // is past the signed 16-bit range, and one has 7. Just the first may remain.
    for (int patient : {kept, 40000, 40000, 40000, 7}) {
        ASSERT_EQ(db.Execute("INSERT INTO Measures (PatientID, Eye, Pressure, Applanation, VTNSerialNumber, VTNSoftware) "
                             "VALUES (?, 'R', '1', '1', 'A', '1')", {patient}), 0);
    }
    db::DeleteOrphanMeasures(db);
    db::Statement st(db, "SELECT PatientID FROM Measures");
    QList<int> left;
    while (st.next()) left << st.value(0).toInt();
    EXPECT_EQ(left, QList<int>({kept}));
    db.Close();
    // On a closed database the call throws; it does not return as if there had been nothing to
    // delete.
    EXPECT_THROW(db::DeleteOrphanMeasures(db), db::Error);
}
