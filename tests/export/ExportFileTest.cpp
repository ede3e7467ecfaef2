/*
 * Checks what the CSV export writes and how it treats the files around it, using a seeded database
 * and live readings made up in memory. The content tests call WriteExportFile on a memory buffer,
 * so separators, decimals, signs and averages can be compared as text or parsed back into cells.
 * The last three tests go through RunExport, which works by way of a temporary file and reports an
 * outcome for the destination. The database tests share one patient with two measures, both marked
 * best, and their expected rows and sizes follow from that pair.
 */
#include "export/ExportRun.h"

#include "core/LocaleFormats.h"
#include "core/PrivateFile.h"
#include "tests/support/LiveReading.h"
#include "tests/support/CsvReader.h"
#include "tests/support/DatabaseFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using exporting::CellFormat;
using exporting::ExportChoice;
using exporting::ExportRequest;

namespace {

std::vector<QStringList> parse(const QString& text, QChar sep) {
    return testing_support::ParseSeparatedValues(text, sep);
}

// Keeps the order in which the export offers its fields. The test of every field finds its cells
// by number, so adding, removing or moving a field shifts those numbers and the expected row
// width.
QStringList keys(const std::vector<exporting::FieldItem>& items) {
    QStringList k;
    for (const auto& i : items) k << i.key;
    return k;
}

// One patient and two measures, filled with text that is awkward in a separated file: commas
// inside names, quotes, a semicolon and a line break. A change to these values changes the
// expected cells and byte counts in the tests below.
struct ExportFile : testing_db::SeededFile {
    int measure = 0, oldMeasure = 0;
    // The base set-up has to come first, since the statements here work on its database and its
    // patient.
    void SetUp() override {
        SeededFile::SetUp();
        ASSERT_EQ(db.Execute("UPDATE Groups SET ReadOnly = -1 WHERE GroupID = 2"), 0);
        ASSERT_EQ(db.Execute("UPDATE Patients SET Name = ?, Location = ?, PF1 = ?, ID = 4711, Sex = -1 "
                             "WHERE PatientID = ?",
                             {QString("Smith, John, Jr."), QString("North, Clinic"), QString("say \"hi\""), patient}),
                  0);
        // Both measures are added from this one row, so what is set here holds for the second as
        // well, best included. That is why an export of best readings only still gives two lines
        // for this patient.
        testing_db::MeasureRow row;
        row.patientId = patient;
        row.best = true;
        row.iopg = 15.26;
        row.pressure = "1,2,3";
        row.applanation = "4,5,6";
        measure = testing_db::addMeasure(db, row);
        // The 37 parameters run from 0.500 to 36.500, each different, stored with three decimals.
        // The first is expected back as 0.5, so the stored trailing zeros must not reach the file.
        QStringList indexes;
        for (int i = 0; i < 37; ++i) indexes << QString::number(i + 0.5, 'f', 3);
        ASSERT_EQ(db.Execute("UPDATE Measures SET Notes1 = ?, Indexes = ?, m_K6 = 1.5 WHERE MeasureID = ?",
                             {QString("left; right, \"quoted\"\r\nsecond line"), indexes.join(","), measure}),
                  0);
        // The later date sets this measure apart from the first. The update above named the first
        // measure only, so this one has neither its notes nor its parameters, and the tests expect
        // it as the second line.
        row.sessionDate = row.sessionDate.addDays(1);
        oldMeasure = testing_db::addMeasure(db, row);
    }
    QString exportAll(const CellFormat& format, bool bestOnly = true) {
        ExportRequest request;
        // Chooses every patient and measure field on offer, so the result is the widest file the
        // export can write.
        request.choice = {keys(exporting::PatientFieldItems()), keys(exporting::MeasureFieldItems()), bestOnly};
        request.tickedPatients = {patient};
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        exporting::WriteExportFile(buffer, db, request, format);
        return QString::fromUtf8(buffer.data());
    }
};

}  // namespace

TEST_F(ExportFile, EveryFieldReadsBackUnderBothSeparators) {
    for (const CellFormat& format : {CellFormat{",", "."}, CellFormat{";", ","}}) {
        const QString text = exportAll(format);
        EXPECT_FALSE(text.startsWith(QChar(0xFEFF)));
        // Each line feed must belong to a CR LF pair, the one inside the quoted notes included; a
        // lone LF would make the first count smaller than the second.
        EXPECT_EQ(text.count("\r\n"), text.count("\n")) << "no bare line feed";
        const auto rows = parse(text, format.separator[0]);
        ASSERT_EQ(rows.size(), 3u) << text.toStdString();
        for (const auto& row : rows) {
            EXPECT_EQ(row.size(), 92) << "91 cells and the empty one after the last separator";
            EXPECT_TRUE(row.last().isEmpty());
        }
        const QStringList& header = rows[0];
        EXPECT_EQ(header[0], "Last Name");
        EXPECT_EQ(header[1], " First Name");
        const QStringList& first = rows[1];
        EXPECT_EQ(first[0], "Smith");
        // The name fills two cells, split at its first comma, and the space after that comma stays
        // with the first name. What follows the second comma, here Jr., is dropped.
        EXPECT_EQ(first[1], " John");
        EXPECT_EQ(first[2], "4711");
        EXPECT_EQ(first[4], "Male");
        EXPECT_TRUE(first[6].endsWith(" *")) << first[6].toStdString();
        // The comma inside the location turns into a semicolon when the semicolon is the
        // separator, unlike the commas in the samples below, which stay as stored.
        EXPECT_EQ(first[7], format.separator == "," ? "North, Clinic" : "North; Clinic");
        EXPECT_EQ(first[8], "say \"hi\"");
        // The patient's fields fill cells 0 to 9, so the measure's cells are counted from 10. The
        // 37 parameters start 32 further on, in cells 42 to 78.
        const int measureStart = 10;
        // Fixed cells are rounded and use the format's decimal sign: 15.26 becomes 15.3 or 15,3,
        // and the stored 1.5 below is filled up to 1.5000.
        EXPECT_EQ(first[measureStart + 6], format.decimal == "." ? "15.3" : "15,3");
        EXPECT_EQ(first[measureStart + 12], "1,2,3") << "sample commas stay commas";
        EXPECT_EQ(first[measureStart + 18], "left; right, \"quoted\"\r\nsecond line");
        EXPECT_EQ(first[measureStart + 21], format.decimal == "." ? "1.5000" : "1,5000");
        EXPECT_EQ(first[measureStart + 32], format.decimal == "." ? "0.5" : "0,5");
        EXPECT_EQ(first[measureStart + 70], "True");
        // The converted old row has no stored parameters: 37 empty cells.
        const QStringList& old = rows[2];
        for (int i = 0; i < 37; ++i) EXPECT_TRUE(old[measureStart + 32 + i].isEmpty()) << i;
    }
}

TEST_F(ExportFile, SexAndIOPgOnlyGiveTheShortFile) {
    ExportRequest request;
    request.choice = {{"sex"}, {"iopg"}, true};
    request.tickedPatients = {patient, patient + 50};  // the second is gone: no rows
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    exporting::WriteExportFile(buffer, db, request, {",", "."});
    EXPECT_EQ(buffer.data(), "Sex,IOPg,\r\nMale,15.3,\r\nMale,15.3,\r\n");
}

// A stored parameter that is zero with a sign is written as a plain 0, like
// any other zero; a negative parameter keeps its sign.
TEST_F(ExportFile, SignedZeroParametersAreWrittenZeroUnderBothSeparators) {
    // Four values under test and 33 fillers make up the 37 parameters, which is where the 33
    // repeats in the expected lines come from.
    QStringList indexes = {"-0.000", "-0", "-1.250", "0.500"};
    while (indexes.size() < 37) indexes << "2.000";
    ASSERT_EQ(db.Execute("UPDATE Measures SET Indexes = ? WHERE MeasureID = ?", {indexes.join(","), measure}), 0);
    ExportRequest request;
    request.choice = {{}, {"paramdata"}, true};
    request.tickedPatients = {patient};
    const struct { CellFormat format; QString line; } cases[] = {
        {{",", "."}, "0,0,-1.25,0.5," + QString("2,").repeated(33) + "\r\n"},
        {{";", ","}, "0;0;-1,25;0,5;" + QString("2;").repeated(33) + "\r\n"},
    };
    // Only the line after the header is compared, as it belongs to the measure updated above.
    // Splitting takes the line end away, so it is put back before the comparison.
    for (const auto& c : cases) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        exporting::WriteExportFile(buffer, db, request, c.format);
        const QStringList lines = QString::fromUtf8(buffer.data()).split("\r\n");
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ((lines[1] + "\r\n").toStdString(), c.line.toStdString());
    }
    // The fixed form agrees: what rounds to zero has no sign; tiny negatives keep theirs.
    const CellFormat comma{";", ","};
    // The sign depends on the rounded value: -0.04 at one decimal rounds to zero and loses it,
    // while -0.06 rounds to -0,1 and keeps it. The general form does not round -1e-20 away, so its
    // sign stays too.
    EXPECT_EQ(exporting::FixedCell(-0.00004, 4, comma).text, "0,0000");
    EXPECT_EQ(exporting::FixedCell(-0.04, 1, comma).text, "0,0");
    EXPECT_EQ(exporting::FixedCell(-0.06, 1, comma).text, "-0,1");
    EXPECT_EQ(exporting::GeneralCell(-0.0, true, comma).text, "0");
    EXPECT_EQ(exporting::GeneralCell(-1e-20, false, comma).text, "-1E-20");
}

// A cleaned name ends before its second comma, and double quotes become hyphens. The stamp is year
// to second without separators, so 31 January 2024, 14:25:07 gives 20240131142507.
TEST(ExportNames, CleanedNamesAndStampedFileName) {
    EXPECT_EQ(exporting::CleanPatientName("Smith, John, Jr."), "Smith, John");
    EXPECT_EQ(exporting::CleanPatientName("Doe, \"Jay\""), "Doe, -Jay-");
    EXPECT_EQ(exporting::CleanPatientName("Plain"), "Plain");
    EXPECT_EQ(exporting::StampedExportName(QDateTime(QDate(2024, 1, 31), QTime(14, 25, 7))),
              "VTN_K7_EXP_20240131142507.csv");
}

namespace {

// Exports readings held in memory, passing a database that was never opened, so the live path must
// manage without one. The header line is removed, which makes rows[0] the first reading. The name
// takes cells 0 and 1 and the ID cell 2, so IOPg is in cell 3.
std::vector<QStringList> liveRows(const exporting::LiveReadings& readings, bool bestOnly) {
    ExportRequest request;
    request.choice = {{"name", "id"}, {"iopg", "ch", "qi", "ia", "sa"}, bestOnly};
    request.live = readings;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    db::Database none;
    exporting::WriteExportFile(buffer, none, request, {",", "."});
    auto rows = parse(QString::fromUtf8(buffer.data()), ',');
    rows.erase(rows.begin());
    return rows;
}

}  // namespace

// The arguments of liveReading after the eye are the waveform score, which decides what is best,
// and the IOPg. In the first case the intelligent average is (10 + 20) / 2 = 15, leaving out the
// 6.9 reading, and the straight one is (10 + 20 + 30) / 3 = 20.
TEST(LiveExport, BestOnlyTiesZerosAndAll) {
    // 7.2, 8.0, 6.9: one row; intelligent over 7.2 and 8.0, straight over all three.
    auto rows = liveRows({testing_support::liveReading("R", 7.2f, 10), testing_support::liveReading("R", 8.0f, 20), testing_support::liveReading("R", 6.9f, 30)}, true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "");
    EXPECT_EQ(rows[0][1], " ");
    EXPECT_EQ(rows[0][3], "20");
    EXPECT_EQ(rows[0][4], "10.33333");
    EXPECT_EQ(rows[0][6], "True");
    EXPECT_EQ(rows[0][8], "15") << "intelligent IOPg";
    EXPECT_EQ(rows[0][13], "20") << "straight IOPg";

    // Each eye has its own best: the left reading is exported although its 3.0 is far below the
    // right eye's 8.0. Readings that tie for best carry the same averages.
    rows = liveRows({testing_support::liveReading("R", 8.0f, 10), testing_support::liveReading("R", 8.0f, 20), testing_support::liveReading("L", 3.0f, 5)}, true);
    ASSERT_EQ(rows.size(), 3u) << "both best right readings and the left one";
    EXPECT_EQ(rows[0][8], rows[1][8]);

    rows = liveRows({testing_support::liveReading("L", 0, 10), testing_support::liveReading("L", 0, 20)}, true);
    ASSERT_EQ(rows.size(), 2u) << "all WS 0: every one is best";
    EXPECT_EQ(rows[0][13], "15");

    // With all readings exported, the averages appear on the best reading's row only; the other
    // rows hold 0 in cells 7 to 16.
    rows = liveRows({testing_support::liveReading("R", 7.2f, 10), testing_support::liveReading("R", 8.0f, 20), testing_support::liveReading("R", 6.9f, 30)}, false);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][6], "False");
    for (int c = 7; c < 17; ++c) EXPECT_EQ(rows[0][c], "0") << c;
    EXPECT_EQ(rows[1][6], "True");
}

// Starts with a destination that already holds other content, to show at the end that a successful
// export replaces it entirely. A copy into a folder that does not exist must fail and leave
// nothing at the destination.
TEST_F(ExportFile, CopyReplacesOnlyWhenWholeAndRefusesTheDatabase) {
    const QString dest = folder.file("out.csv");
    {
        QFile f(dest);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    ExportRequest request;
    request.choice = {{"sex"}, {"iopg"}, true};
    request.tickedPatients = {patient};
    request.destination = folder.file("missing/out.csv");
    EXPECT_EQ(exporting::RunExport(db, request, {",", "."}).outcome, exporting::ExportOutcome::CopyFailed);
    EXPECT_FALSE(QFile::exists(request.destination));

    request.databasePath = db.path();
    request.backupFolder = folder.file("Backup");
    QDir().mkpath(request.backupFolder);
    // Backup copies are recognised by the database's base name followed by a time stamp, with or
    // without a further suffix, so the cases have to be built from the real file's name.
    const QString stem = QFileInfo(db.path()).completeBaseName();
    // The database by another spelling, its journal and its backup copies are
    // refused; other files in the backup folder are not.
    const struct { QString path; exporting::ExportOutcome outcome; } cases[] = {
        {db.path(), exporting::ExportOutcome::DestinationRefused},
        {folder.dir.path() + "/./" + QFileInfo(db.path()).fileName(), exporting::ExportOutcome::DestinationRefused},
        {db.path() + "-journal", exporting::ExportOutcome::DestinationRefused},
        {request.backupFolder + "/" + stem + "_20240131142507.mdb", exporting::ExportOutcome::DestinationRefused},
        {request.backupFolder + "/" + stem + "_20240131142507_4.10.mdb", exporting::ExportOutcome::DestinationRefused},
        {request.backupFolder + "/report.csv", exporting::ExportOutcome::Exported},
    };
    // The outcome alone would not show that a refusal came before any writing, so the database's
    // bytes are compared before and after all the cases.
    const QByteArray before = testing_db::fileBytes(db.path());
    for (const auto& c : cases) {
        request.destination = c.path;
        EXPECT_EQ(exporting::RunExport(db, request, {",", "."}).outcome, c.outcome) << c.path.toStdString();
    }
    EXPECT_EQ(testing_db::fileBytes(db.path()), before);

    request.destination = dest;
    const auto done = exporting::RunExport(db, request, {",", "."});
    EXPECT_EQ(done.outcome, exporting::ExportOutcome::Exported);
    QFile f(dest);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "Sex,IOPg,\r\nMale,15.3,\r\nMale,15.3,\r\n");
    // The header is 11 bytes and each of the two rows 12, line ends included: 11 + 12 + 12 = 35.
    EXPECT_EQ(done.size, 35);
    // Hidden files are listed too, so a partial copy left beside the destination under a .csv name
    // would be counted. The report exported into the backup folder is not, as subfolders are not
    // searched.
    EXPECT_EQ(QDir(folder.dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".csv").size(), 1);
}

// The destination itself could be written here; the export has to stop at the temporary file and
// report that, without creating the destination.
TEST_F(ExportFile, TemporaryFileThatCannotBeWrittenCopiesNothing) {
    ExportRequest request;
    request.tempFolder = folder.file("no-such-folder");
    request.choice = {{"sex"}, {"iopg"}, true};
    request.destination = folder.file("out.csv");
    const auto result = exporting::RunExport(db, request, {",", "."});
    EXPECT_EQ(result.outcome, exporting::ExportOutcome::TemporaryFileFailed);
    EXPECT_FALSE(QFile::exists(request.destination));
}

TEST_F(ExportFile, WhatKilledExportsLeftInTheTemporaryFolderGoesWithTheNextExport) {
    const QString temp = folder.file("temp");
    QDir().mkpath(temp);
    // Leftovers have the export's stem, a dot, six characters and .csv. Each of the other names
    // misses that pattern in one respect: the extension, five characters instead of six, a time
    // stamp after an underscore, or another stem.
    const QStringList leftovers{"VTN_K7_EXP.a1B2c3.csv", "VTN_K7_EXP.QQQQQQ.csv"};
    const QStringList others{"VTN_K7_EXP.a1B2c3.txt", "VTN_K7_EXP.a1B2c.csv", "VTN_K7_EXP_20240305101530.csv",
                             "other.a1B2c3.csv"};
    // An export still at work in another window or process holds its file.
    const app::PrivateFile running(temp + "/VTN_K7_EXP.XXXXXX.csv");
    // The file has to stay open until after the export below, since being held is what protects it
    // from the clean-up; it lives to the end of the test.
    ASSERT_TRUE(running.isOpen());
    for (const QString& name : leftovers + others) testing_db::writeFile(temp + "/" + name, "left behind");

    ExportRequest request;
    request.tempFolder = temp;
    request.choice = {{"sex"}, {"iopg"}, true};
    request.tickedPatients = {patient};
    request.destination = folder.file("out.csv");
    EXPECT_EQ(exporting::RunExport(db, request, {",", "."}).outcome, exporting::ExportOutcome::Exported);

    QStringList kept = others + QStringList{QFileInfo(running.path()).fileName()};
    kept.sort();
    // Comparing the whole listing also shows that the export removed its own temporary file, not
    // just the leftovers.
    EXPECT_EQ(QDir(temp).entryList(QDir::Files | QDir::Hidden, QDir::Name), kept);
}
