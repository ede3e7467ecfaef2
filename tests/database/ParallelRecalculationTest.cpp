/*
 * Recomputes scores, best marks and session averages with different numbers of workers and batch
 * sizes, and demands the same file byte for byte each time. Since equal files could all be equally
 * wrong, the rows are also compared with the analysis run directly in the test's own thread. Both
 * rest on readings that depend on nothing but the row index i, so that a test can rebuild the
 * input of any row from its place in the file. Many covers recalculation of a current file,
 * OldestFile the upgrade of an old one.
 */
#include "tests/support/DatabaseFiles.h"
#include "tests/support/LayoutFixtures.h"

#include "database/BestMeasures.h"
#include "database/MeasurementDatabase.h"
#include "database/SessionAverages.h"
#include "database/Upgrade.h"
#include "database/engine/Recordset.h"
#include "database/engine/Statement.h"
#include "database/engine/Values.h"

#include "analysis/ResultsChain.h"
#include "analysis/WaveformParameters.h"
#include "analysis/WaveformScore.h"
#include "core/AppContext.h"
#include "tests/analysis/SyntheticReading.h"

#include <QFile>
#include <algorithm>
#include <map>
#include <gtest/gtest.h>

using namespace testing_db;

namespace {
// Reading number i: one of the synthetic readings with a little noise of its
// own, so every row scores differently.
testing_support::SyntheticReading readingOf(int i) {
    auto r = testing_support::syntheticReading(i % 6);
    // The noise runs from -2 to 2 and follows from i and k alone: for i = 1 it is 7 % 5 - 2 = 0 at
    // k = 0 and 20 % 5 - 2 = -2 at k = 1. It must not be random, as expectedOf calls readingOf
    // again and needs the very signal that was stored.
    for (std::size_t k = 0; k < r.applanation.size(); ++k)
        r.applanation[k] = static_cast<std::int16_t>(r.applanation[k] + (i * 7 + static_cast<int>(k) * 13) % 5 - 2);
    return r;
}

// Signals that cannot be analysed: too few values, a value past 16 bits, one too many.
QString brokenSignal(int i) {
    const QString zeros = sampleList(std::array<int, 400>{});
    // replace() changes the string it is called on, so it works on a copy and leaves the list of
    // zeros whole for the third case.
    const QString cases[] = {"1,2,3", QString(zeros).replace(0, 2, "99999"), zeros + ", 1"};
    return cases[i % 3];
}

// Picks rows 5, 102, 199 and so on, nine among 800. As 97 is not a multiple of 3, brokenSignal's
// three cases take turns: 5 % 3 = 2, 102 % 3 = 0, 199 % 3 = 1.
bool isBroken(int i) { return i % 97 == 5; }

// Sessions of four measures per eye, taken a minute apart.
QDateTime sessionOf(int i) { return QDateTime(QDate(2016, 2, 1), QTime(8, 0, 0)).addSecs(60LL * (i / 8)); }

// Eight rows share a time in sessionOf, and this splits them by eye: rows 0 to 3 are right, 4 to 7
// left, both at 8:00, and row 8 starts the next minute on the right again.
QString eyeOf(int i) { return (i / 4) % 2 ? "L" : "R"; }

// What the recomputation must store for row i: the analysis run on its own,
// in this thread, the stored values for a reading that cannot be analysed.
struct Expected {
    double ws;
    // Kept as a float because it is compared with TearFilmValue read as a float; with both sides
    // rounded alike the tests can ask for exact equality.
    float tearFilm;
};
Expected expectedOf(int i, double storedWs, float storedTearFilm) {
    if (isBroken(i)) return {storedWs, storedTearFilm};
    const auto r = readingOf(i);
    analysis::PeakPair peaks;
    // Fills in peaks, which the score is then computed from; the tear film value needs just the
    // applanation curve.
    analysis::computeWaveformFeatures(r.applanationCurve(), r.pressureCurve(), 16.0f, peaks);
    return {analysis::CalculateWaveformScore(peaks),
            static_cast<float>(analysis::CalculateTearFilmValue(r.applanationCurve()))};
}

// A file of 800 measures for one patient, closed again at the end of SetUp so that tests can copy
// or reopen it. ids[i] is the MeasureID of row i, which lets a test get from a row it has read
// back to the reading that made it.
struct Many : SeededFile {
    static constexpr int kMeasures = 800;
    std::vector<int> ids;
    void SetUp() override {
        SeededFile::SetUp();
        // One transaction around all the inserts, so that they are not committed one by one.
        ASSERT_EQ(db.Execute("BEGIN"), 0);
        for (int i = 0; i < kMeasures; ++i) {
            const auto r = readingOf(i);
            // The stored score is 0.25, 1.25 or 2.25 by i % 3. A broken reading has to keep it, so
            // a test can tell a kept score from one taken from a neighbouring row.
            ids.push_back(addMeasure(db, {.patientId = patient, .eye = eyeOf(i), .sessionDate = sessionOf(i),
                                          .ws = 0.25 + i % 3, .iopcc = 15, .iopg = 16, .ch = 10, .crf = 11,
                                          .pressure = isBroken(i) ? brokenSignal(i) : sampleList(r.pressure),
                                          .applanation = isBroken(i) ? brokenSignal(i) : sampleList(r.applanation)}));
        }
        // Gives every row a known tear film value, which must survive on the broken rows and be
        // replaced on the others.
        ASSERT_EQ(db.Execute("UPDATE Measures SET TearFilmValue = 2.5"), 0);
        ASSERT_EQ(db.Execute("COMMIT"), 0);
        db.Close();
    }
    // The file after a recomputation with this many workers (and rows to a
    // batch), as bytes.
    QByteArray recalculated(int workers, const QString& name, int batchSize = 1 << 30) {
        // Each run works on a fresh copy, so all of them start from the same bytes and vtn.mdb
        // stays as SetUp left it.
        const QString copy = folder.file(name);
        EXPECT_TRUE(QFile::copy(folder.file("vtn.mdb"), copy));
        db::Database file;
        EXPECT_EQ(file.open(copy, db::OpenMode::Exclusive, QString()), 0);
        db::RecalculateOptions options = db::RecalculateOptions::withWorkers(workers);
        // The default of 1 << 30 rows is far above the 800 in the file, so it means a single
        // batch.
        options.batchSize = batchSize;
        db::RecalculateBestMeasures(file, options);
        // Closed before the bytes are read, so that the comparison sees the finished file.
        file.Close();
        return fileBytes(copy);
    }
};
}  // namespace

TEST_F(Many, OneWorkerAndManyWriteTheSameFileAsTheAnalysisRunOnItsOwn) {
    // The run with no workers is the reference for the other two.
    const QByteArray inline_ = recalculated(0, "inline.mdb");
    EXPECT_EQ(recalculated(1, "one.mdb"), inline_);
    EXPECT_EQ(recalculated(7, "seven.mdb"), inline_);

    // Equal files show just that the runs agree. One of them is now held against the analysis
    // itself, row by row; ordering by MeasureID gives the rows in the order SetUp added them.
    db::Database file;
    ASSERT_EQ(file.open(folder.file("seven.mdb"), db::OpenMode::Exclusive, QString()), 0);
    db::Statement st(file, "SELECT QualityIndex, TearFilmValue FROM Measures ORDER BY MeasureID");
    for (int i = 0; i < kMeasures; ++i) {
        ASSERT_TRUE(st.next());
        const Expected e = expectedOf(i, 0.25 + i % 3, 2.5f);
        EXPECT_EQ(st.value(0).toDouble(), e.ws) << "row " << i;
        EXPECT_EQ(st.value(1).toFloat(), e.tearFilm) << "row " << i;
    }
}

// Batches smaller than a session, ending inside the patient's visits, and one
// session time whose rows lie all over the file: every batch size gives the
// file the recomputation of all rows at once gives, and the scattered session
// one best row, its highest.
TEST_F(Many, SmallBatchesWriteTheSameFileAsOneBatchOfAllRows) {
    ASSERT_EQ(db.open(folder.file("vtn.mdb"), db::OpenMode::Exclusive, QString()), 0);
    // This is earlier than the first time sessionOf gives, 1 February, so the scattered rows join
    // none of the regular sessions.
    const QDateTime scattered(QDate(2016, 1, 15), QTime(7, 0, 0));
    // Sessions are told apart by time and eye, so the eye is set as well to make these rows one
    // session. Every fiftieth MeasureID is taken, 800 / 50 = 16 rows.
    ASSERT_EQ(db.Execute("UPDATE Measures SET SessionDate = ?, Eye = 'R' WHERE MeasureID % 50 = 7", {scattered}), 0);
    db.Close();
    const QByteArray whole = recalculated(3, "whole.mdb");
    EXPECT_EQ(recalculated(3, "three.mdb", 3), whole);
    EXPECT_EQ(recalculated(0, "one.mdb", 1), whole);
    EXPECT_EQ(recalculated(2, "hundred.mdb", 100), whole);

    db::Database file;
    ASSERT_EQ(file.open(folder.file("three.mdb"), db::OpenMode::Exclusive, QString()), 0);
    db::Statement st(file, "SELECT MeasureID, BestWeighted FROM Measures WHERE SessionDate = ? ORDER BY MeasureID");
    st.bind(1, scattered);
    double highest = -1;
    int expectedBest = 0, rows = 0;
    std::vector<int> marked;
    while (st.next()) {
        // Turns the MeasureID back into the row index, which expectedOf needs to rebuild the
        // reading.
        const int i = static_cast<int>(std::find(ids.begin(), ids.end(), st.value(0).toInt()) - ids.begin());
        const double ws = expectedOf(i, 0.25 + i % 3, 2.5f).ws;
        // With a strict comparison and rows in MeasureID order, the lowest MeasureID wins among
        // equal scores; the recalculation is held to that same choice.
        if (ws > highest) highest = ws, expectedBest = ids[i];
        if (st.value(1).toBool()) marked.push_back(ids[i]);
        ++rows;
    }
    EXPECT_EQ(rows, kMeasures / 50);
    // Comparing the whole list also catches a second mark, such as one left by a batch that saw
    // just part of the session.
    EXPECT_EQ(marked, std::vector<int>{expectedBest});
}

// Deleted measures leave gaps in the MeasureIDs, some of one row, some longer
// than a walk through the table takes: every row left is scored once, as the
// analysis scores it, whatever the batches.
TEST_F(Many, RowsBetweenGapsOfDeletedMeasuresAreEachScored) {
    ASSERT_EQ(db.open(folder.file("vtn.mdb"), db::OpenMode::Exclusive, QString()), 0);
    // The first condition removes single rows. The second uses integer division and removes runs
    // of 20, MeasureIDs 60 to 79, 160 to 179 and so on.
    ASSERT_EQ(db.Execute("DELETE FROM Measures WHERE MeasureID % 9 = 4 OR (MeasureID / 20) % 5 = 3"), 0);
    db.Close();
    for (int batchSize : {5, 1 << 30}) {
        const QString name = QStringLiteral("gaps%1.mdb").arg(batchSize);
        recalculated(2, name, batchSize);
        db::Database file;
        ASSERT_EQ(file.open(folder.file(name), db::OpenMode::Exclusive, QString()), 0);
        db::Statement st(file, "SELECT MeasureID, QualityIndex, TearFilmValue FROM Measures ORDER BY MeasureID");
        int rows = 0;
        while (st.next()) {
            const int i = static_cast<int>(std::find(ids.begin(), ids.end(), st.value(0).toInt()) - ids.begin());
            // Deleting rows does not renumber the others, so ids still leads to the right reading,
            // and broken readings among those left are expected to keep their stored scores.
            const Expected e = expectedOf(i, 0.25 + i % 3, 2.5f);
            EXPECT_EQ(st.value(1).toDouble(), e.ws) << "row " << i << ", batches of " << batchSize;
            EXPECT_EQ(st.value(2).toFloat(), e.tearFilm) << "row " << i << ", batches of " << batchSize;
            ++rows;
        }
        // The runs take a fifth of the rows and the single gaps about a ninth of the rest, leaving
        // some 570 of 800. The bounds of 400 and 600 show that the gaps were really made and that
        // no other rows went missing.
        EXPECT_GT(rows, kMeasures / 2);
        EXPECT_LT(rows, kMeasures * 3 / 4);
    }
}

TEST_F(Many, ReadingsThatFailInTheWorkersKeepTheirScoresAndProgressIsReportedToTheEnd) {
    ASSERT_EQ(db.open(folder.file("vtn.mdb"), db::OpenMode::Exclusive, QString()), 0);
    std::vector<std::pair<qint64, qint64>> reports;
    db::RecalculateOptions options = db::RecalculateOptions::withWorkers(4);
    // The list is captured by reference and filled while the recalculation runs, so it has to
    // outlive that call.
    options.progress = [&](qint64 done, qint64 total) { reports.emplace_back(done, total); };
    db::RecalculateBestMeasures(db, options);
    int broken = 0;
    for (int i = 0; i < kMeasures; ++i) {
        if (!isBroken(i)) continue;
        ++broken;
        // Row 5, for example, must still have 0.25 + 5 % 3 = 2.25.
        EXPECT_EQ(fieldOf(ids[i], "QualityIndex"), QVariant(0.25 + i % 3)) << "row " << i;
        EXPECT_EQ(fieldOf(ids[i], "TearFilmValue"), QVariant(2.5f)) << "row " << i;
    }
    // Guards against a loop that checked nothing: rows 5 to 781 in steps of 97 make nine.
    EXPECT_GE(broken, 8);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(qint64(kMeasures), qint64(kMeasures)));
    // Progress may repeat a number but never go back, even though several workers finish in no
    // fixed order.
    for (std::size_t k = 1; k < reports.size(); ++k) EXPECT_LE(reports[k - 1].first, reports[k].first);
}

namespace {
// A file of the oldest layout with several thousand measures: every two rows
// of an eye share their time, so sessions of two measures each.
struct OldestFile : ::testing::Test {
    static constexpr int kMeasures = 3000;
    Folder folder;
    QString saved;
    void SetUp() override {
        // The shared data folder belongs to the whole application, so it is pointed at the test's
        // folder for the upgrade and put back in TearDown.
        saved = app::appContext().SharedDataFolder;
        app::appContext().SharedDataFolder = folder.dir.path() + "/";
        writeLayout(folder.file("old.mdb"), olderLayout({}));
        db::Database old;
        ASSERT_EQ(old.open(folder.file("old.mdb"), db::OpenMode::Exclusive, QString()), 0);
        ASSERT_EQ(old.Execute("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (2, 'Old, Olga', 7, 1)"), 0);
        ASSERT_EQ(old.Execute("BEGIN"), 0);
        db::Statement insert(old, "INSERT INTO Measures (MeasureNumber, MeasureDate, PatientID, Eye, VTNSerialNumber, "
                                  "VTNSoftware, IOPG, IOPCC, CH, CRF, Pressure, Applanation) "
                                  "VALUES (1, ?, 1, ?, 'A1', '1.0', 16, ?, ?, ?, ?, ?)");
        for (int i = 0; i < kMeasures; ++i) {
            const auto r = readingOf(i);
            // One prepared statement serves all 3000 rows, so it has to be reset before new values
            // are bound to it.
            insert.reset();
            // sessionOf divides by 8, so i / 4 * 8 moves on one minute every four rows: rows 0 to
            // 3 are at 8:00, 4 to 7 at 8:01. Within those four, the first two are the right eye
            // and the last two the left, which makes the sessions of two.
            ASSERT_EQ(insert.bindAll({sessionOf(i / 4 * 8), (i / 2) % 2 ? "L" : "R", db::Single(14 + i % 7),
                                      db::Single(9 + i % 3), db::Single(10.5), sampleList(r.pressure),
                                      isBroken(i) ? brokenSignal(i) : sampleList(r.applanation)})
                          .run(),
                      0);
        }
        ASSERT_EQ(old.Execute("COMMIT"), 0);
    }
    void TearDown() override { app::appContext().SharedDataFolder = saved; }

    QByteArray upgraded(int workers, const QString& name, int batchSize = 1 << 30) {
        const QString copy = folder.file(name);
        EXPECT_TRUE(QFile::copy(folder.file("old.mdb"), copy));
        db::Database db;
        db::RecalculateOptions options = db::RecalculateOptions::withWorkers(workers);
        options.batchSize = batchSize;
        // The connection is handed over unopened: the upgrade opens the copy itself and leaves it
        // open, hence the Close() before the bytes are read.
        EXPECT_EQ(db::UpgradeDatabase(db, app::appContext(), copy, options), 0);
        db.Close();
        return fileBytes(copy);
    }
};

// Puts the ten averages of every row into one flat list in MeasureID order, so two states of the
// table can be compared place by place. Texts are used so that the comparison is of the values as
// written out, with no tolerance.
QStringList averagesOf(db::Database& db) {
    QStringList all;
    db::Statement st(db, "SELECT IA_WS, IA_IOPCC, IA_IOPG, IA_CH, IA_CRF, SA_WS, SA_IOPCC, SA_IOPG, SA_CH, SA_CRF "
                         "FROM Measures ORDER BY MeasureID");
    while (st.next())
        for (int c = 0; c < 10; ++c) all << st.text(c);
    return all;
}
}  // namespace

TEST_F(OldestFile, TheUpgradeGivesTheRowsBestMarksAndAveragesOfTheAnalysisRunOnItsOwn) {
    const QByteArray inline_ = upgraded(0, "inline.mdb");
    EXPECT_EQ(upgraded(-1, "all-cores.mdb"), inline_);
    EXPECT_EQ(upgraded(3, "batches.mdb", 5), inline_);  // batch ends inside a patient's visits

    db::Database db;
    ASSERT_EQ(db.open(folder.file("all-cores.mdb"), db::OpenMode::Exclusive, QString()), 0);
    // Every score as the analysis gives it; the best of each session the highest.
    std::map<std::pair<QString, QString>, std::pair<double, int>> bestOfSession;
    // The last column is 1 where the two dates agree. The inserts gave no SessionDate, so this
    // checks that the upgrade filled it from MeasureDate.
    db::Statement st(db, "SELECT MeasureID, QualityIndex, TearFilmValue, SessionDate, Eye, BestWeighted, "
                         "SessionDate = MeasureDate FROM Measures ORDER BY MeasureID");
    std::vector<int> marked;
    for (int i = 0; i < kMeasures; ++i) {
        ASSERT_TRUE(st.next());
        // Zeros are passed as the stored values because the old rows were inserted without scores;
        // a reading that cannot be analysed must end up with 0 in both.
        const Expected e = expectedOf(i, 0, 0);
        EXPECT_EQ(st.value(1).toDouble(), e.ws) << "row " << i;
        EXPECT_EQ(st.value(2).toFloat(), e.tearFilm) << "row " << i;
        EXPECT_EQ(st.value(6).toInt(), 1);
        auto& best = bestOfSession[{st.text(3), st.text(4)}];
        // A MeasureID of 0 means that the session has no row yet, so its first row is taken
        // whatever it scores. Later rows must score higher, which leaves a tie with the lower
        // MeasureID.
        if (best.second == 0 || e.ws > best.first) best = {e.ws, st.value(0).toInt()};
        if (st.value(5).toBool()) marked.push_back(st.value(0).toInt());
    }
    std::vector<int> expectedMarks;
    for (const auto& [session, best] : bestOfSession) expectedMarks.push_back(best.second);
    // The map runs by time and then eye, with L before R, while the right eye's rows have the
    // lower MeasureIDs. Sorting brings the list into the order in which marked was collected.
    std::sort(expectedMarks.begin(), expectedMarks.end());
    EXPECT_EQ(marked, expectedMarks);

    // The averages are those of the two modes run one after the other.
    const QStringList written = averagesOf(db);
    for (int id : marked) {
        const db::Recordset row = testing_db::rowsOf(db, "SELECT SessionDate, Eye FROM Measures WHERE MeasureID = ?", {id});
        // The averages are calculated again over the upgraded rows, mode 1 and then mode 0 for
        // each best row. If the upgrade wrote the right ones, this changes nothing.
        db::CalculateSessionAverages(db, row.field("SessionDate").toDateTime(), row.field("Eye").toString(), 1);
        db::CalculateSessionAverages(db, row.field("SessionDate").toDateTime(), row.field("Eye").toString(), 0);
    }
    ASSERT_EQ(written.size(), 10 * kMeasures);
    EXPECT_EQ(averagesOf(db), written);
    // Every best row carries both kinds, no other row any.
    const auto zeros = std::count_if(written.begin(), written.end(), [](const QString& v) { return v.toDouble() == 0; });
    EXPECT_EQ(zeros, 10 * (kMeasures - static_cast<int>(marked.size())));
}
