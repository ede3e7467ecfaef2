/*
 * Upgrades database files of older layouts and checks what the upgrade leaves: fields, scores,
 * best marks, averages, version rows, file mode and whatever else the file held. The tests of the
 * fixture share one path: they write an old file there, let its connection go out of scope, run
 * UpgradeDatabase on the fixture's own connection and then query through that connection with
 * fieldOf and count. Others make the upgrade fail, run it twice or reach the file through a link.
 * A test without the fixture reads version numbers from a freshly made database.
 */
#include "tests/database/AverageCases.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/LayoutFixtures.h"

#include "database/DatabasePassword.h"
#include "database/engine/JetErrors.h"
#include "database/MeasurementDatabase.h"
#include "database/engine/Recordset.h"
#include "database/Schema.h"
#include "database/StructureCheck.h"
#include "database/engine/Statement.h"
#include "database/Upgrade.h"
#include "database/engine/Values.h"

#include "core/AppContext.h"
#include "core/SettingsCatalog.h"
#include "tests/analysis/SyntheticReading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace testing_db;

namespace {
// The folder is declared before the connection, so it is destroyed after it and the file's
// directory outlives the open database.
struct Upgrade : ::testing::Test {
    Folder folder;
    db::Database connection;
    QString path;
    QString savedShared;
    // The shared folder is redirected before the settings are written, so that they land in the
    // test's folder and not in the one the program context named before. The two names make up the
    // Location text that the upgrade gives patients.
    void SetUp() override {
        savedShared = app::appContext().SharedDataFolder;
        app::appContext().SharedDataFolder = folder.dir.path() + "/";
        path = folder.file("vtn.mdb");
        app::WriteSetting(app::appContext(), app::settings::DoctorName, "Dr. Ames");
        app::WriteSetting(app::appContext(), app::settings::PracticeName, "Eye Care");
    }
    // Closes the database first, then puts back the context's folder, which is global and would
    // otherwise point later tests at a directory that is gone.
    void TearDown() override {
        db::CloseMeasurementDatabase(connection);
        app::appContext().SharedDataFolder = savedShared;
    }
    // An older file with rows written in its own layout.
    db::Database writeOlder(const Older& older) {
        // The caller owns the connection returned and has to let it go before the upgrade, which
        // is why the tests keep it in a block of its own. A failed open is reported but does not
        // stop the test here.
        writeLayout(path, olderLayout(older));
        db::Database db;
        EXPECT_EQ(db.open(path, db::OpenMode::Exclusive, QString()), 0);
        return db;
    }
    // Without samples the measure gets both signals of synthetic reading 0, which can be scored. A
    // given text goes into both signals alike, so "1,2,3" makes a measure that cannot be scored.
    // CH and CRF are fixed at 9.5 and 10.5, the values the averages are later compared with.
    // Returns the new row's key.
    int insertOld(db::Database& db, int patient, const QString& eye, const QDateTime& when, double iopcc,
                  const QString& samples = QString()) {
        const auto reading = testing_support::syntheticReading(0);
        EXPECT_EQ(db.Execute("INSERT INTO Measures (MeasureNumber, MeasureDate, PatientID, Eye, VTNSerialNumber, "
                             "VTNSoftware, IOPG, IOPCC, CH, CRF, Pressure, Applanation) "
                             "VALUES (1, ?, ?, ?, 'A1', '1.0', 16, ?, 9.5, 10.5, ?, ?)",
                             {when, patient, eye, db::Single(iopcc),
                              samples.isEmpty() ? sampleList(reading.pressure) : samples,
                              samples.isEmpty() ? sampleList(reading.applanation) : samples}),
                  0)
            << db.lastErrorText().toStdString();
        return static_cast<int>(db.lastInsertId());
    }
    // Reads through the fixture's connection, so it sees the upgraded file and works only after
    // the upgrade has opened it.
    QVariant fieldOf(int id, const char* field) {
        return testing_db::rowsOf(connection, "SELECT * FROM Measures WHERE MeasureID = ?", {id}).field(field);
    }
    // Gives -1 when no row comes back, so that a query that fails cannot pass for a count of 0.
    int count(const QString& sql) {
        db::Statement st(connection, sql);
        return st.next() ? st.value(0).toInt() : -1;
    }
};
}  // namespace

// Five measures form three sessions of a patient that exists, told apart by date and eye, plus one
// measure of patient 99, who has no row in Patients.
TEST_F(Upgrade, TheOldestLayoutBecomesCurrentWithEveryRowKept) {
    QDateTime when(QDate(2009, 6, 1), QTime(9, 30, 0));
    int shared = 0, own = 0, left = 0;
    {
        db::Database old = writeOlder({});
        ASSERT_EQ(old.Execute("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (2, 'Old, Olga', 7, 1)"), 0);
        ASSERT_EQ(old.Execute("INSERT INTO Groups ([Group]) VALUES ('All')"), 0);
        shared = insertOld(old, 1, "R", when, 15);
        insertOld(old, 1, "R", when, 17, "1,2,3");  // same date and eye: the same session
        own = insertOld(old, 1, "R", when.addSecs(60), 18);
        left = insertOld(old, 1, "L", when, 19);
        insertOld(old, 99, "L", when.addSecs(5), 20);  // its patient is gone
    }
    ASSERT_EQ(db::UpgradeDatabase(connection, app::appContext(), path), 0);
    db::Database& db = connection;
    ASSERT_TRUE(db.isOpen());
    EXPECT_EQ(db::CheckDatabaseStructure(db).value, 1);
    // The new fields follow the 22 the oldest layout had, so index 22 is the first one added.
    EXPECT_EQ(db.TableDefinition("Measures").value.Fields.size(), 51u);
    EXPECT_EQ(db.TableDefinition("Measures").value.Fields[22].Name, "SessionDate");  // added at the end
    // Of the five measures only the one of patient 99 is dropped; the one with unusable signals
    // stays.
    EXPECT_EQ(count("SELECT count(*) FROM Measures"), 4);
    EXPECT_EQ(count("SELECT count(*) FROM Measures WHERE VTN_Generation = 'I' AND PCSoftware = '0' "
                    "AND SessionDate = MeasureDate"), 4);
    // One best mark per session: the right eye at 9:30, which has two measures, the right eye at
    // 9:31 and the left eye at 9:30.
    EXPECT_EQ(count("SELECT count(*) FROM Measures WHERE BestWeighted = -1"), 3);
    // These two are alone in their sessions, so each is the best and its averages equal its own
    // values. QualityIndex is read as a double and narrowed first, as the average is compared in
    // single precision.
    for (int id : {own, left}) {
        EXPECT_EQ(fieldOf(id, "BestWeighted"), QVariant(true));
        EXPECT_FLOAT_EQ(fieldOf(id, "IA_WS").toFloat(), static_cast<float>(fieldOf(id, "QualityIndex").toDouble()));
        EXPECT_EQ(fieldOf(id, "SA_IOPCC"), fieldOf(id, "IOPCC"));
        EXPECT_EQ(fieldOf(id, "IA_CH"), QVariant(9.5f));
        EXPECT_EQ(fieldOf(id, "SA_CRF"), QVariant(10.5f));
    }
    // Of the two measures of the shared session, the one with usable signals gets a score above 0
    // and takes the mark from the "1,2,3" one.
    EXPECT_GT(fieldOf(shared, "QualityIndex").toDouble(), 0.0);
    EXPECT_EQ(fieldOf(shared, "BestWeighted"), QVariant(true));
    EXPECT_EQ(testing_db::rowsOf(db, "SELECT Location FROM Patients").field("Location").toString(), "Dr. Ames - Eye Care");
    EXPECT_EQ(testing_db::rowsOf(db, "SELECT ReadOnly FROM Groups").field("ReadOnly"), QVariant(false));
    EXPECT_EQ(db::GetDatabaseVersion(connection).value, 502);
    EXPECT_EQ(count("SELECT count(*) FROM Version"), 1);
    // Deleting the patients has to empty Measures as well, which shows that the upgraded file has
    // a working relation and not just the right fields.
    ASSERT_EQ(db.Execute("DELETE FROM Patients"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM Measures"), 0);  // the relation cascades
    EXPECT_EQ(app::ReadSetting(app::appContext(), app::settings::DBBackupFreq, "0"), "1");
}

TEST_F(Upgrade, CopiesTheCalibrationAndBringsFieldRulesUpToDate) {
    int id = 0;
    {
        // Starts from 36 fields, where the calibration and the session date already exist, and
        // then spoils two field rules: Notes3 is built anew with false and TearFilmValue loses its
        // default.
        Layout layout = olderLayout({.measuresFields = 36, .withVersion = true});
        *tableOf(layout, "Measures").field("Notes3") = db::MemoField("Notes3", false);
        tableOf(layout, "Measures").field("TearFilmValue")->DefaultValue = QVariant();
        writeLayout(path, layout);
        db::Database old;
        ASSERT_EQ(old.open(path, db::OpenMode::Exclusive, QString()), 0);
        ASSERT_EQ(old.Execute("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (2, 'Old, Olga', 7, 1)"), 0);
        id = insertOld(old, 1, "R", QDateTime(QDate(2012, 1, 2), QTime(8, 0, 0)), 15);
        // The session date lies a minute before the measure date of 8:00, so a kept 7:59 can be
        // told from one filled in again from MeasureDate.
        ASSERT_EQ(old.Execute("UPDATE Measures SET m_ABC = 1.5, b_ABC = 2.5, SessionDate = '2012-01-02 07:59:00'"), 0);
        ASSERT_EQ(old.Execute("INSERT INTO Version (Major, Minor, Revision) VALUES (4, 10, 0)"), 0);
    }
    ASSERT_EQ(db::UpgradeDatabase(connection, app::appContext(), path), 0);
    EXPECT_EQ(fieldOf(id, "m_ABC_Out"), QVariant(1.5f));
    EXPECT_EQ(fieldOf(id, "b_ABC_Out"), QVariant(2.5f));
    EXPECT_EQ(fieldOf(id, "SessionDate").toDateTime(), QDateTime(QDate(2012, 1, 2), QTime(7, 59, 0)));  // kept
    // Storing an empty text in Notes3 is the test of its rule: the engine has to accept it once
    // the field is brought up to date.
    EXPECT_EQ(connection.Execute("UPDATE Measures SET Notes3 = ''"), 0);
    const db::TableDef measures = connection.TableDefinition("Measures").value;
    EXPECT_EQ(measures.field("TearFilmValue")->DefaultValue.toDouble(), 0.0);
    // An invalid QVariant also converts to 0.0, so the comparison above would pass without any
    // default; this line tells the two apart.
    EXPECT_TRUE(measures.field("TearFilmValue")->DefaultValue.isValid());
    EXPECT_EQ(measures.Fields[0].Name, "MeasureID");
    EXPECT_EQ(db::GetDatabaseVersion(connection).value, 502);
    // The row for version 4.10 stays and the upgrade adds its own after it. The version read is
    // that of the last row, hence 502.
    EXPECT_EQ(count("SELECT count(*) FROM Version"), 2);
}

// The stored scores favour the wrong measure on purpose: 9.9 with the best mark for the one with
// the signals of reading 4, against 1.0 for the one with those of reading 0. The mark can only
// move if the upgrade does not rely on those scores.
TEST_F(Upgrade, KeepsAveragesThatExistButMarksTheBestRowsAgain) {
    int weak = 0, strong = 0;
    {
        db::Database old;
        writeLayout(path, olderLayout({.measuresFields = 51, .oldPatients = true, .oldGroups = false, .withVersion = true}));
        ASSERT_EQ(old.open(path, db::OpenMode::Exclusive, QString()), 0);
        ASSERT_EQ(old.Execute("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (2, 'Old, Olga', 7, 1)"), 0);
        const QDateTime when(QDate(2020, 5, 5), QTime(10, 0, 0));
        const auto low = testing_support::syntheticReading(4);
        weak = addMeasure(old, {.patientId = 1, .sessionDate = when, .ws = 9.9, .best = true,
                                .pressure = sampleList(low.pressure), .applanation = sampleList(low.applanation)});
        const auto high = testing_support::syntheticReading(0);
        strong = addMeasure(old, {.patientId = 1, .sessionDate = when, .ws = 1.0,
                                  .pressure = sampleList(high.pressure), .applanation = sampleList(high.applanation)});
        // Averages unlike any that would be computed, so that finding 4.25 again proves they were
        // left alone. The other row has none and must stay at 0 even when it becomes the best.
        ASSERT_EQ(old.Execute("UPDATE Measures SET IA_WS = 4.25, SA_WS = 4.5 WHERE MeasureID = ?", {weak}), 0);
        ASSERT_EQ(old.Execute("UPDATE Measures SET IOPG = 16"), 0);
    }
    ASSERT_EQ(db::UpgradeDatabase(connection, app::appContext(), path), 0);
    EXPECT_EQ(fieldOf(strong, "BestWeighted"), QVariant(true));
    EXPECT_EQ(fieldOf(weak, "BestWeighted"), QVariant(false));
    EXPECT_EQ(fieldOf(weak, "IA_WS"), QVariant(4.25f));   // not computed again
    EXPECT_EQ(fieldOf(strong, "IA_WS"), QVariant(0.0f));  // the new best keeps what it had
    EXPECT_EQ(db::CheckDatabaseStructure(connection).value, 1);
}

TEST_F(Upgrade, RunningTwiceAddsNoFieldAndFilesLackingTablesGetAllFive) {
    {
        // Without Races and Groups, and with no Version table in the oldest layout, the upgrade
        // has to make three of the five tables itself.
        Layout layout = olderLayout({});
        removeTable(layout, "Races");
        removeTable(layout, "Groups");
        writeLayout(path, layout);
    }
    ASSERT_EQ(db::UpgradeDatabase(connection, app::appContext(), path), 0);
    const QStringList tables = connection.TableDefs().value;
    for (const char* t : {"Measures", "Patients", "Groups", "Races", "Version"}) EXPECT_TRUE(tables.contains(t)) << t;
    EXPECT_EQ(db::CheckDatabaseStructure(connection).value, 1);
    // The tables it had to make start with the rows of a new file.
    EXPECT_EQ(count("SELECT count(*) FROM Groups WHERE [Group] IN ('All', 'Default')"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM Races"), 5);
    // The second run starts from a closed connection, like the first, and finds a file that is
    // already current.
    db::CloseMeasurementDatabase(connection);
    ASSERT_EQ(db::UpgradeDatabase(connection, app::appContext(), path), 0);
    EXPECT_EQ(connection.TableDefinition("Measures").value.Fields.size(), 51u);
    EXPECT_EQ(connection.TableDefinition("Patients").value.Fields.size(), 11u);
    // Field counts stay at 51 and 11, but each run leaves a version row, so two runs give two.
    EXPECT_EQ(count("SELECT count(*) FROM Version"), 2);
    EXPECT_EQ(db::CheckDatabaseStructure(connection).value, 1);
}

TEST_F(Upgrade, AFailureLeavesTheFileAsItWasAndIsReported) {
    {
        // The file needs a Version table from the start, because the trigger below is attached to
        // it.
        db::Database old = writeOlder({.withVersion = true});
        ASSERT_EQ(old.Execute("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (2, 'Old, Olga', 7, 1)"), 0);
        insertOld(old, 1, "R", QDateTime(QDate(2009, 6, 1), QTime(9, 30, 0)), 15);
        // The version stamp near the end of the upgrade is refused.
        ASSERT_EQ(old.Execute("CREATE TRIGGER Refuse BEFORE INSERT ON Version BEGIN SELECT RAISE(ABORT, 'no'); END"), 0);
    }
    // Read after the old connection has gone out of scope, so the bytes are those of the finished
    // file. The trigger is part of them and lets the upgrade do most of its work before it is
    // refused.
    const QByteArray before = fileBytes(path);
    EXPECT_NE(db::UpgradeDatabase(connection, app::appContext(), path), 0);
    db::CloseMeasurementDatabase(connection);
    // A comparison of the whole file, stricter than one of rows: even a change that was rolled
    // back but left other bytes behind would show.
    EXPECT_EQ(fileBytes(path), before);
    for (const QString& name : QDir(folder.dir.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(name == "vtn.mdb" || name.endsWith(".ini")) << name.toStdString();  // nothing half-built
    // A path with no file must be reported too, not answered with a new database.
    EXPECT_NE(db::UpgradeDatabase(connection, app::appContext(), folder.file("missing.mdb")), 0);
}

TEST_F(Upgrade, RewritesEveryPatientsLocationWithThePracticeText) {
    // Both names are emptied after SetUp wrote them. What remains is the separator between them,
    // so Location becomes " - " and the text stored before is lost.
    app::WriteSetting(app::appContext(), app::settings::DoctorName, "");
    app::WriteSetting(app::appContext(), app::settings::PracticeName, "");
    {
        db::Database old;
        createSeeded(path, old);
        addPatient(old, "Doe, Jane");
        ASSERT_EQ(old.Execute("UPDATE Patients SET Location = 'Where she was seen first'"), 0);
    }
    ASSERT_EQ(db::UpgradeDatabase(connection, app::appContext(), path), 0);
    EXPECT_EQ(testing_db::rowsOf(connection, "SELECT Location FROM Patients").field("Location").toString(), " - ");
}

// The cases run in order on one database, each adding a row after the last, until the final one
// empties the table.
TEST(DatabaseVersion, ReadsTheLastVersionRowOrGivesZeroAndAFailedReadItsError) {
    Folder folder;
    const QString path = folder.file("vtn.mdb");
    db::Database db;
    createSeeded(path, db);
    EXPECT_EQ(db::GetDatabaseVersion(db).value, 502);
    // Major times 100 plus minor: 4 and 10 give 410. With 400 and 0 the result would be 40000,
    // above the 32767 a 16-bit version can hold, so it is 0. A NULL major and an empty table give
    // 0 as well, and none of these is an error.
    const struct { const char* sql; int expected; } cases[] = {
        {"INSERT INTO Version (Major, Minor, Revision) VALUES (4, 10, 1)", 410},
        {"INSERT INTO Version (Major, Minor, Revision) VALUES (400, 0, 0)", 0},
        {"INSERT INTO Version (Major, Minor, Revision) VALUES (NULL, 2, 0)", 0},
        {"DELETE FROM Version", 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(db.Execute(c.sql), 0) << c.sql;
        const db::ReadResult<std::int16_t> version = db::GetDatabaseVersion(db);
        EXPECT_EQ(version.error, 0) << c.sql;
        EXPECT_EQ(version.value, c.expected) << c.sql;
    }
    // No version read is no version 0: that would send the file through an upgrade.
    ASSERT_EQ(db.Execute("DROP TABLE Version"), 0);
    EXPECT_EQ(db::GetDatabaseVersion(db).error, db::err::UnknownTable);
    // Adding a version reports the missing table by throwing, whereas reading one returns the
    // error code.
    EXPECT_THROW(db::AddVersionRecord(db), db::Error);
    db.Close();
    EXPECT_EQ(db::GetDatabaseVersion(db).error, db::err::ObjectClosed);
}

// The upgrade computes the intelligent averages, then the straight ones, of
// every best row's session, and a mode that cannot be computed is passed over
// on its own: where only the straight averages meet an empty value, the
// intelligent ones are still written.
TEST_F(Upgrade, EachKindOfAverageIsWrittenWhereItsModeCanBeComputed) {
    // Holds the key of each case's best row in the order of kAverageCases, so that one index
    // serves both below.
    std::vector<int> best;
    {
        db::Database old = writeOlder({.measuresFields = 41});  // scores and marks, no averages yet
        ASSERT_EQ(old.Execute("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (2, 'Old, Olga', 7, 1)"), 0);
        QDateTime when(QDate(2009, 6, 1), QTime(9, 30, 0));
        // The argument moves the time on by a minute before each case, which gives every case a
        // session of its own; with one shared time their averages would mix.
        for (const AverageCase& c : kAverageCases) best.push_back(addAverageCase(old, 1, when = when.addSecs(60), c));
    }
    ASSERT_EQ(db::UpgradeDatabase(connection, app::appContext(), path), 0);
    for (std::size_t i = 0; i < best.size(); ++i) {
        EXPECT_EQ(fieldOf(best[i], "BestWeighted"), QVariant(true)) << kAverageCases[i].name;
        expectAverages(connection, best[i], kAverageCases[i]);
    }
}

// The oldest layout: a measure whose signals cannot be scored gets WS 0, below
// the intelligent window of its session. Without IOPcc it stops the straight
// averages of its session alone; the intelligent ones are the best's own values.
TEST_F(Upgrade, ASessionWhoseStraightAveragesFailKeepsItsIntelligentOnesAndTheOthersGetBoth) {
    // The left eye's measure has the same time but is a session of its own, and shows that the
    // failed averages of the right eye do not hold up the rest.
    const QDateTime when(QDate(2009, 6, 1), QTime(9, 30, 0));
    int best = 0, other = 0;
    {
        db::Database old = writeOlder({});
        ASSERT_EQ(old.Execute("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (2, 'Old, Olga', 7, 1)"), 0);
        best = insertOld(old, 1, "R", when, 15);
        const int broken = insertOld(old, 1, "R", when, 16, "1,2,3");
        ASSERT_EQ(old.Execute("UPDATE Measures SET IOPCC = NULL WHERE MeasureID = ?", {broken}), 0);
        other = insertOld(old, 1, "L", when, 19);
    }
    ASSERT_EQ(db::UpgradeDatabase(connection, app::appContext(), path), 0);
    EXPECT_EQ(fieldOf(best, "BestWeighted"), QVariant(true));
    EXPECT_GT(fieldOf(best, "QualityIndex").toDouble(), 1.0);
    // The expected value is cast to float because QVariant compares with its type, and the field
    // holds a single.
    EXPECT_EQ(fieldOf(best, "IA_WS"), QVariant(static_cast<float>(fieldOf(best, "QualityIndex").toDouble())));
    EXPECT_EQ(fieldOf(best, "IA_IOPCC"), QVariant(15.0f));
    EXPECT_EQ(fieldOf(best, "IA_IOPG"), QVariant(16.0f));
    EXPECT_EQ(fieldOf(best, "IA_CH"), QVariant(9.5f));
    EXPECT_EQ(fieldOf(best, "IA_CRF"), QVariant(10.5f));
    // Zero here means the straight averages were not written: the measure without IOPCC stops all
    // five, even those whose own values are present.
    for (const char* f : {"SA_WS", "SA_IOPCC", "SA_IOPG", "SA_CH", "SA_CRF"}) EXPECT_EQ(fieldOf(best, f), QVariant(0.0f)) << f;
    EXPECT_EQ(fieldOf(other, "IA_IOPCC"), QVariant(19.0f));
    EXPECT_EQ(fieldOf(other, "SA_IOPCC"), QVariant(19.0f));
}

TEST_F(Upgrade, TheUpgradedFileTakesTheOldOnesPlaceAndModeLeavingNoTraceOfTheRowsItRemoved) {
    // A number written as text is easy to find in the raw bytes. It is repeated 400 times in each
    // of the two signals, so leftovers in any part of the file would be likely to show.
    const QString marker = "271828.5";  // the samples of a measure whose patient is gone
    {
        db::Database old = writeOlder({});
        ASSERT_EQ(old.Execute("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (2, 'Old, Olga', 7, 1)"), 0);
        insertOld(old, 1, "R", QDateTime(QDate(2009, 6, 1), QTime(9, 30, 0)), 15);
        insertOld(old, 99, "L", QDateTime(QDate(2009, 6, 1), QTime(9, 31, 0)), 16, QStringList(400, marker).join(","));
    }
    // Makes sure the marker can be found before the upgrade; otherwise its absence afterwards
    // would prove nothing.
    ASSERT_TRUE(fileBytes(path).contains(marker.toLatin1()));
    // A mode of 0640, which a newly created file would not ordinarily get, so finding it again
    // shows that it was carried over.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // The name starts with a dot, which is why the listing below asks for hidden files too.
    const QString interrupted = folder.file(".vtn.mdb-AbC123.new");  // a killed upgrade's file
    writeFile(interrupted, "half a database");

    ASSERT_EQ(db::UpgradeDatabase(connection, app::appContext(), path), 0);
    EXPECT_FALSE(fileBytes(path).contains(marker.toLatin1()));
    // Leaves out Qt's user bits, 0x0700, which tell what the user running the test may do and are
    // not part of the file's mode.
    const QFile::Permissions modeBits(0x7077);  // owner, group, others
    EXPECT_EQ(QFileInfo(path).permissions() & modeBits, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_FALSE(QFileInfo::exists(interrupted));
    for (const QString& name : QDir(folder.dir.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(name == "vtn.mdb" || name.endsWith(".ini")) << name.toStdString();
    // The connection works on the file at the path.
    ASSERT_EQ(connection.Execute("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (2, 'New, Nora', 8, 1)"), 0);
    // Closing and opening by path proves that the row just added went into the file that now lies
    // there, not into one that was replaced. Two patients are Olga and Nora; the one measure is
    // Olga's.
    db::CloseMeasurementDatabase(connection);
    ASSERT_EQ(db::OpenMeasurementDatabase(connection, path), 0);
    EXPECT_EQ(count("SELECT count(*) FROM Patients"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM Measures"), 1);
}

TEST_F(Upgrade, WhatTheFileHoldsBesideTheMeasuresComesAlongAndTheKeyCounterIsKept) {
    int last = 0;
    {
        db::Database old = writeOlder({});
        ASSERT_EQ(old.Execute("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (2, 'Old, Olga', 7, 1)"), 0);
        // Leaves a gap at the top of the keys: the third measure is deleted, so the highest key in
        // the table is one below the highest ever given.
        for (int i = 0; i < 3; ++i) last = insertOld(old, 1, "R", QDateTime(QDate(2009, 6, 1), QTime(9, 30 + i, 0)), 15);
        ASSERT_EQ(old.Execute("DELETE FROM Measures WHERE MeasureID = ?", {last}), 0);
        // The order matters: the row goes in before the trigger exists and so stays in lower case.
        // MeasuresByEye sits on a table the upgrade changes, the other objects on one it does not
        // know.
        for (const char* sql :
             {"CREATE TABLE Extra (k INTEGER PRIMARY KEY AUTOINCREMENT, t TEXT)",
              "INSERT INTO Extra (t) VALUES ('kept lower')", "CREATE INDEX ExtraByText ON Extra (t)",
              "CREATE VIEW ExtraTexts AS SELECT t FROM Extra",
              "CREATE TRIGGER ExtraUpper AFTER INSERT ON Extra BEGIN UPDATE Extra SET t = upper(t) WHERE k = new.k; END",
              "CREATE INDEX MeasuresByEye ON Measures (Eye)"})
            ASSERT_EQ(old.Execute(sql), 0) << sql;
    }
    ASSERT_EQ(db::UpgradeDatabase(connection, app::appContext(), path), 0);
    // Rows come over as they were, without firing the triggers made for new rows.
    EXPECT_EQ(count("SELECT count(*) FROM ExtraTexts WHERE t = 'kept lower'"), 1);
    // The trigger itself must have come along: a new row 'new' is turned into 'NEW'.
    ASSERT_EQ(connection.Execute("INSERT INTO Extra (t) VALUES ('new')"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM Extra WHERE t = 'NEW'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM sqlite_master WHERE name IN ('ExtraByText', 'MeasuresByEye')"), 2);
    // A new measure does not take the key of one deleted before the upgrade.
    ASSERT_EQ(connection.Execute("INSERT INTO Measures (PatientID, Eye, MeasureDate) VALUES (1, 'R', ?)",
                                 {QDateTime(QDate(2010, 1, 1), QTime(8, 0, 0))}),
              0);
    // If the deleted key was 3, the new measure must get 4. A counter rebuilt from the remaining
    // rows would give 3 again.
    EXPECT_EQ(count("SELECT max(MeasureID) FROM Measures"), last + 1);
}

// Here there are no measures to carry over, yet the table must come out with all 51 fields and
// pass the structure check.
TEST_F(Upgrade, AFileWithoutMeasuresGetsTheTableInItsCurrentForm) {
    {
        Layout layout = olderLayout({});
        removeTable(layout, "Measures");
        writeLayout(path, layout);
    }
    ASSERT_EQ(db::UpgradeDatabase(connection, app::appContext(), path), 0);
    EXPECT_EQ(connection.TableDefinition("Measures").value.Fields.size(), 51u);
    EXPECT_EQ(db::CheckDatabaseStructure(connection).value, 1);
}

TEST_F(Upgrade, ADatabaseReachedThroughALinkIsUpgradedWhereItLiesAndTheLinkStays) {
    const QString real = folder.file("elsewhere/vtn.mdb");
    ASSERT_TRUE(QDir().mkpath(folder.file("elsewhere")));
    writeLayout(real, olderLayout({}));
    // A link can only be made where nothing lies, so the path is cleared first.
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(real, path));
    ASSERT_EQ(db::UpgradeDatabase(connection, app::appContext(), path), 0);
    // Putting the new file in place at the link's own path would turn the link into a plain file
    // and leave the real database old.
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), real);
    EXPECT_EQ(db::CheckDatabaseStructure(connection).value, 1);
    db::CloseMeasurementDatabase(connection);
    // Opened by its real path, past the link, to show that the target itself was upgraded.
    ASSERT_EQ(db::OpenMeasurementDatabase(connection, real), 0);
    EXPECT_EQ(db::GetDatabaseVersion(connection).value, 502);
}
