/*
 * Exercises the database engine layer on real files in a temporary folder: what a field looks like
 * after being stored, which error each misuse gives, how transactions nest and fail, how a file is
 * compacted, and how dates are parsed. Most tests start from the Seeded fixture, with an open
 * connection and one patient. Where a test is about persistence, it closes the connection and
 * opens vtn.mdb again, so the values must come from the file. Failures reach the caller in two
 * ways that the tests keep apart: recordset members throw db::Error, while statements,
 * transactions and database calls hand back an error number.
 */
#include "tests/support/DatabaseFiles.h"

#include "database/engine/JetErrors.h"
#include "database/engine/Recordset.h"
#include "database/Schema.h"
#include "database/engine/Statement.h"
#include "database/engine/Transaction.h"
#include "database/engine/Values.h"
#include "database/engine/Workspace.h"
#include "tests/support/FullDisk.h"

#include <gtest/gtest.h>

using namespace testing_db;

namespace {
using Seeded = SeededFile;
}  // namespace

TEST_F(Seeded, EveryFieldTypeRoundTripsAsTheFileStoresIt) {
    db::Recordset rs = testing_db::rowsOf(db, "SELECT * FROM Measures");
    rs.AddNew();
    // The 750 ms are there to be lost: dates are stored to the whole second, so this reads back as
    // 23:59:58.
    const QDateTime when(QDate(2023, 11, 30), QTime(23, 59, 58, 750));
    rs.setField("PatientID", patient);
    rs.setField("MeasureDate", when);
    rs.setField("SessionDate", when);
    rs.setField("Eye", "L");
    rs.setField("VTNSerialNumber", "A1234");
    rs.setField("VTNSoftware", "2.3");
    rs.setField("PCSoftware", "5.02");
    rs.setField("Pressure", "1, 2");
    rs.setField("Applanation", "3, 4");
    // The same double goes into a Single column and a Double column, so the read below shows that
    // just the first one is rounded to 32 bits.
    rs.setField("m_K6", 0.1234567891);
    rs.setField("QualityIndex", 0.1234567891);
    rs.setField("BestWeighted", true);
    rs.setField("MeasureNumber", 3);
    rs.setField("Notes3", QString::fromUtf8("Zürich – ß"));
    rs.Update();
    rs.Close();
    db.Close();

    ASSERT_EQ(db.open(folder.file("vtn.mdb"), db::OpenMode::Exclusive, QString()), 0);
    db::Recordset back = testing_db::rowsOf(db, "SELECT * FROM Measures");
    ASSERT_EQ(back.RecordCount(), 1);
    EXPECT_EQ(back.field("m_K6"), QVariant(0.1234567891f));  // Single: the 32-bit rounding
    EXPECT_EQ(back.field("QualityIndex"), QVariant(0.1234567891));
    EXPECT_EQ(back.field("MeasureDate").toDateTime(), QDateTime(QDate(2023, 11, 30), QTime(23, 59, 58)));
    EXPECT_EQ(back.field("BestWeighted"), QVariant(true));
    EXPECT_EQ(back.field("MeasureNumber"), QVariant(3));
    EXPECT_EQ(back.field("Notes3").toString(), QString::fromUtf8("Zürich – ß"));
    db::Statement raw(db, "SELECT BestWeighted, typeof(MeasureDate), MeasureDate FROM Measures");
    ASSERT_TRUE(raw.next());
    EXPECT_EQ(raw.value(1).toString(), "text");
    // In SQLite an expression has no declared column type. Adding 0 or joining an empty text
    // therefore shows the stored number and text themselves, where the recordset above gives a
    // bool and a date.
    db::Statement bare(db, "SELECT BestWeighted + 0, MeasureDate || '' FROM Measures");
    ASSERT_TRUE(bare.next());
    EXPECT_EQ(bare.value(0).toInt(), -1);  // true is -1 in SQL, as queries test it
    EXPECT_EQ(bare.value(1).toString(), "2023-11-30 23:59:58");
}

TEST_F(Seeded, RecordsetEditPersistsAfterCloseAndReopen) {
    const int id = addMeasure(db, {.patientId = patient});
    {
        // The recordset lives in its own block so that it is gone before the database is closed
        // and reopened.
        db::Recordset rs = testing_db::rowsOf(db, "SELECT * FROM Measures WHERE MeasureID = ?", {id});
        rs.Edit();
        rs.setField("Notes3", "seen again");
        rs.setField("IOPCC", 15.3);
        // A value that was set can be read back before Update() has written it.
        EXPECT_EQ(rs.field("Notes3").toString(), "seen again");
        rs.Update();
        // After Update() the field gives the 32-bit value the column holds, not the double that
        // was set, so it agrees with what a later read of the file gives.
        EXPECT_EQ(rs.field("IOPCC"), QVariant(15.3f));
    }
    db.Close();
    ASSERT_EQ(db.open(folder.file("vtn.mdb"), db::OpenMode::Exclusive, QString()), 0);
    db::Recordset rs = testing_db::rowsOf(db, "SELECT Notes3, IOPCC FROM Measures");
    EXPECT_EQ(rs.field("Notes3").toString(), "seen again");
    // Field names are matched without regard to case.
    EXPECT_EQ(rs.field("iopcc"), QVariant(15.3f));
}

TEST_F(Seeded, RecordsetRefusesWhatTheOldEngineRefused) {
    db::Recordset rs = testing_db::rowsOf(db, "SELECT * FROM Measures");
    EXPECT_TRUE(rs.isEOF());
    EXPECT_TRUE(rs.isBOF());
    EXPECT_EQ(rs.RecordCount(), 0);
    // Gives the number of the error the action throws, or 0 when it throws nothing, so a call that
    // wrongly succeeds fails the comparison too.
    const auto errorOf = [](auto&& action) {
        try {
            action();
        } catch (const db::Error& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(errorOf([&] { rs.field("Eye"); }), db::err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.MoveFirst(); }), db::err::NoCurrentRecord);
    // With neither Edit() nor AddNew() before it, setField reports the missing edit, even though
    // there is no current row either.
    EXPECT_EQ(errorOf([&] { rs.setField("Eye", "R"); }), db::err::NotEditing);
    // An unknown name is reported as such on an empty recordset too: the name counts before the
    // missing row does.
    EXPECT_EQ(errorOf([&] { rs.field("NoSuchField"); }), db::err::ItemNotFound);
    rs.AddNew();
    rs.setField("PatientID", patient);
    // Setting the empty text is accepted; the refusal comes when Update() tries to store the row.
    rs.setField("Eye", "");
    EXPECT_EQ(errorOf([&] { rs.Update(); }), db::err::ZeroLength);
    // A failed open does not throw. The number is in the result, next to a recordset that reads as
    // empty but throws ObjectClosed as soon as a field is asked for.
    const db::ReadResult<db::Recordset> missing = db.OpenRecordset("SELECT * FROM Doctors");
    EXPECT_EQ(missing.error, db::err::UnknownTable);
    EXPECT_TRUE(missing.value.isEOF()) << "a failed open gives no rows";
    EXPECT_EQ(errorOf([&] { missing.value.field("Name"); }), db::err::ObjectClosed);
}

TEST_F(Seeded, AClosedDatabaseGivesErrorsNeverACrash) {
    // The statement, the recordset and the transaction are all made before Close(), so each of
    // them outlives the connection it works on.
    db::Statement pending(db, "SELECT * FROM Groups");
    db::Recordset rs = testing_db::rowsOf(db, "SELECT * FROM Groups");
    db::Transaction tx(db);
    db.Close();
    EXPECT_FALSE(db.isOpen());
    // next() returns false here just as it does after the last row; error() is what tells a closed
    // database from the end of the rows.
    EXPECT_FALSE(pending.next());
    EXPECT_EQ(pending.error(), db::err::ObjectClosed);
    EXPECT_EQ(db.Execute("DELETE FROM Groups"), db::err::ObjectClosed);
    EXPECT_THROW(rs.field("Group"), db::Error);
    EXPECT_EQ(db.OpenRecordset("SELECT * FROM Groups").error, db::err::ObjectClosed);
    EXPECT_EQ(db.TableDefs().error, db::err::ObjectClosed);
    EXPECT_EQ(db.TableDefinition("Groups").error, db::err::ObjectClosed);
    EXPECT_EQ(db.Relations().error, db::err::ObjectClosed);
    EXPECT_EQ(db.carriesPassword().error, db::err::ObjectClosed);
    EXPECT_EQ(db::QuickCheck(db).error, db::err::ObjectClosed);
    // The commit must not report success for work that went away with the connection. The
    // transaction's destructor runs after this as well, on the closed database.
    EXPECT_EQ(tx.commit(), db::err::ObjectClosed);
    EXPECT_EQ(db.NewPassword("", "x"), db::err::ObjectClosed);
    db.Close();  // twice is harmless
}

TEST_F(Seeded, ATransactionRollsBackUnlessCommittedAndNests) {
    {
        db::Transaction outer(db);
        addPatient(db, "Kept, Karl");
        {
            // The inner transaction ends without a commit, which undoes Dora's row and leaves
            // Karl's, written earlier by the outer one.
            db::Transaction inner(db);
            addPatient(db, "Dropped, Dora");
        }  // rolled back alone
        EXPECT_EQ(outer.commit(), 0);
    }
    {
        // Never committed, so leaving the block takes Lou's row back.
        db::Transaction lost(db);
        addPatient(db, "Lost, Lou");
    }
    db::Statement st(db, "SELECT Name FROM Patients ORDER BY PatientID");
    QStringList names;
    while (st.next()) names << st.value(0).toString();
    EXPECT_EQ(names, QStringList({"Doe, Jane", "Kept, Karl"}));
}

// The disk fills in the middle of a transaction, and the engine gives the
// whole transaction up: the writes that follow are refused with the full
// disk's reason (run now, each would be stored on its own), the commit gives
// that reason too, and the file keeps none of the transaction's rows.
TEST(Transaction, GivenUpByTheEngineOnAFullDiskKeepsItsReasonAndStoresNothing) {
    Folder folder;
    const QString diskFolder = folder.file("disk");
    testing_support::FullDisk disk(diskFolder);
    db::Database db;
    // The file is made while the disk still has room; the space is cut down afterwards, so that
    // the failure falls inside the transaction.
    createSeeded(diskFolder + "/vtn.mdb", db);
    // A small cache, as a transaction larger than the cache has: the engine
    // writes to the file before the commit.
    ASSERT_EQ(db.Execute("PRAGMA cache_size=8"), 0);
    disk.fill(48 * 1024);
    int failure = 0;
    {
        db::Transaction outer(db);
        db::Transaction inner(db);
        ASSERT_EQ(inner.error(), 0);
        // 200 rows with 8000 characters of notes each come to 1.6 million characters, far more
        // than the 48 KiB of room, so the loop ends at the first refused row and not by its count.
        for (int i = 0; i < 200 && failure == 0; ++i)
            failure = db.Execute("INSERT INTO Patients (Name, Notes) VALUES (?, ?)",
                                 {QString("Row %1").arg(i), QString(8000, 'n')});
        ASSERT_EQ(failure, db::err::DiskError) << db.lastErrorText().toStdString();
        EXPECT_EQ(db.Execute("INSERT INTO Patients (Name) VALUES ('After, Al')"), db::err::DiskError);
        // Both levels must report the full disk: the engine has dropped the whole transaction, so
        // neither the inner nor the outer commit has anything left to keep.
        EXPECT_EQ(inner.commit(), db::err::DiskError);
        EXPECT_EQ(outer.commit(), db::err::DiskError);
        EXPECT_EQ(db.lastError(), db::err::DiskError);
        // The engine's exact wording is expected just when the disk is mounted; the error number
        // has to be DiskError either way.
        if (disk.mounted()) {
            EXPECT_EQ(db.lastErrorText(), "database or disk is full");
        }
    }
    // Room is made after the block has ended both transactions, so the next insert shows that
    // nothing of the abandoned one clings to the connection.
    disk.empty();
    EXPECT_EQ(db.Execute("INSERT INTO Patients (Name) VALUES ('Later, Lea')"), 0) << "the next transaction is a new one";
    db::Statement st(db, "SELECT Name FROM Patients ORDER BY PatientID");
    QStringList names;
    while (st.next()) names << st.value(0).toString();
    EXPECT_EQ(names, QStringList({"Later, Lea"}));
}

TEST_F(Seeded, CompactionMakesACopyCarryingThePassword) {
    addMeasure(db, {.patientId = patient});
    db.Close();
    const QString copy = folder.file("copy.mdb");
    ASSERT_EQ(db::CompactDatabase(folder.file("vtn.mdb"), copy, "Secret123abcd", QString()), 0);
    db::Database backup;
    // The failed open is made on the same object as the good one that follows: a wrong password
    // must leave the connection fit for another try.
    EXPECT_EQ(backup.open(copy, db::OpenMode::Shared, "Another1234xy"), db::err::WrongPassword);
    ASSERT_EQ(backup.open(copy, db::OpenMode::Shared, "Secret123abcd"), 0);
    EXPECT_TRUE(backup.carriesPassword().value);
    db::Statement st(backup, "SELECT count(*) FROM Measures");
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toInt(), 1);
    // The working file itself is untouched and the copy cannot overwrite a file.
    db::Database original;
    ASSERT_EQ(original.open(folder.file("vtn.mdb"), db::OpenMode::Shared, QString()), 0);
    EXPECT_FALSE(original.carriesPassword().value);
    original.Close();
    // The copy exists since the first call, so the same call now has to fail.
    EXPECT_NE(db::CompactDatabase(folder.file("vtn.mdb"), copy, "Secret123abcd", QString()), 0);
}

// Qt's own parser is the reference, first with date and time, then with the date alone. So
// "2024-03-05" is valid through the second format, while "2024-03-05 10:15" fits neither and must
// be refused, as must 29 February 2023, a day that does not exist.
TEST(ParseIsoDateTime, ReadsLikeQtsFormatParser) {
    const char* const texts[] = {"2024-03-05 10:15:30", "2024-02-29 23:59:59", "2023-02-29 10:00:00",
                                 "2024-13-01 10:00:00", "2024-03-05 24:00:00", "2024-03-05 10:60:00",
                                 "2024-03-05T10:15:30", "2024-03-05 10:15:3x", "2024-03-05 10:15",
                                 "2024-03-05",          "0000-01-01 00:00:00", "",
                                 "2024-03-05 10:15:30.5"};
    for (const char* text : texts) {
        QDateTime expected = QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd HH:mm:ss");
        if (!expected.isValid()) expected = QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd");
        const QDateTime parsed = db::ParseIsoDateTime(QString::fromLatin1(text));
        EXPECT_EQ(parsed.isValid(), expected.isValid()) << text;
        EXPECT_EQ(parsed, expected) << text;
        if (parsed.isValid()) {
            // QDateTime compares moments, so on a machine running in UTC a result marked as UTC
            // would pass the comparison above; the time spec is therefore checked by itself.
            EXPECT_EQ(parsed.timeSpec(), Qt::LocalTime) << text;
        }
    }
}
