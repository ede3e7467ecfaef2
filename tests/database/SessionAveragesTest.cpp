/*
 * Checks how the averages of a measuring session are computed and stored on its best row. A
 * session is the measures of one eye at one SessionDate; mode 1 writes the intelligent averages
 * (IA_ fields) and mode 0 the straight ones (SA_ fields). The first fixture runs the two modes one
 * at a time through CalculateSessionAverages, and the second hands both eyes to
 * WriteSessionAverages and compares the outcome. The later tests break that combined write with an
 * empty value, a refusing trigger and a killed process, to show which averages may remain in the
 * file.
 */
#include "tests/database/AverageCases.h"
#include "tests/support/DatabaseFiles.h"

#include "database/engine/JetErrors.h"
#include "database/engine/Recordset.h"
#include "database/SessionAverages.h"
#include "database/engine/Transaction.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace testing_db;

namespace {
// Builds measures with few inputs: IOPG is IOPcc plus 1, CH is 10 and CRF is 11, so expected
// averages can be worked out by hand. Without a valid `at`, a row joins the session at `when`.
struct Session : SeededFile {
    int add(double ws, double iopcc, bool best, const QString& eye = "R", QDateTime at = {}) {
        return addMeasure(db, {.patientId = patient, .eye = eye, .sessionDate = at.isValid() ? at : when, .ws = ws,
                               .iopcc = iopcc, .iopg = iopcc + 1, .ch = 10, .crf = 11, .best = best});
    }
    // Runs the intelligent mode first, then the straight one, for a single eye.
    void both(const QString& eye = "R") {
        db::CalculateSessionAverages(db, when, eye, 1);
        db::CalculateSessionAverages(db, when, eye, 0);
    }
};
}  // namespace

TEST_F(Session, IntelligentAveragesTakeTheMeasuresWithinOnePointOfTheBest) {
    const int best = add(7.0, 15, true);
    const int second = add(6.5, 16, false);
    // Exactly one point below the best WS of 7.0, so still inside the window; the 5.9 below falls
    // just outside it.
    add(6.0, 17, false);
    add(5.9, 30, false);
    add(2.0, 40, false, "L");                                   // the other eye: another session
    add(9.0, 50, false, "R", when.addSecs(1));                   // a second later: another session
    both();
    // Three rows count: (7.0 + 6.5 + 6.0) / 3 = 6.5, and for IOPcc (15 + 16 + 17) / 3 = 16.
    EXPECT_FLOAT_EQ(fieldOf(best, "IA_WS").toFloat(), 6.5f);
    EXPECT_FLOAT_EQ(fieldOf(best, "IA_IOPCC").toFloat(), 16.0f);
    EXPECT_FLOAT_EQ(fieldOf(best, "IA_IOPG").toFloat(), 17.0f);
    // The straight average has no window, so the 5.9 row joins: 25.4 / 4 = 6.35, and for IOPcc 78
    // / 4 = 19.5.
    EXPECT_FLOAT_EQ(fieldOf(best, "SA_WS").toFloat(), 6.35f);
    EXPECT_FLOAT_EQ(fieldOf(best, "SA_IOPCC").toFloat(), 19.5f);
    EXPECT_FLOAT_EQ(fieldOf(best, "SA_CH").toFloat(), 10.0f);
    EXPECT_FLOAT_EQ(fieldOf(best, "SA_CRF").toFloat(), 11.0f);
    EXPECT_EQ(fieldOf(second, "IA_WS"), QVariant(0.0f));  // only the best row carries them
}

TEST_F(Session, ASingleMeasureAveragesToItsOwnValues) {
    const int only = add(8.25, 14.5, true);
    both();
    for (const char* f : {"IA_WS", "SA_WS"}) EXPECT_FLOAT_EQ(fieldOf(only, f).toFloat(), 8.25f) << f;
    for (const char* f : {"IA_IOPCC", "SA_IOPCC"}) EXPECT_FLOAT_EQ(fieldOf(only, f).toFloat(), 14.5f) << f;
    for (const char* f : {"IA_IOPG", "SA_IOPG"}) EXPECT_FLOAT_EQ(fieldOf(only, f).toFloat(), 15.5f) << f;
}

TEST_F(Session, WithoutABestRowNothingIsWritten) {
    const int a = add(7.0, 15, false);
    const int b = add(6.0, 16, false);
    both();
    // With no row marked best there is nowhere to store the averages; the call returns without an
    // error and both rows keep their default 0.
    for (int id : {a, b})
        for (const char* f : {"IA_WS", "SA_WS", "SA_IOPCC"}) EXPECT_EQ(fieldOf(id, f), QVariant(0.0f)) << f;
    db.Close();
    // A closed file, unlike a missing best row, is a failure and throws.
    EXPECT_THROW(db::CalculateSessionAverages(db, when, "R", 0), db::Error);
}

TEST_F(Session, ARowWithoutWsIsLeftOutOfTheIntelligentAveragesAndStopsTheStraightOnes) {
    const int best = add(7.0, 15, true);
    add(6.5, 17, false);
    const int empty = add(6.8, 40, false);
    // QualityIndex is the column that holds WS. Setting it to NULL differs from storing 0, which
    // would count as a value.
    ASSERT_EQ(db.Execute("UPDATE Measures SET QualityIndex = NULL WHERE MeasureID = ?", {empty}), 0);
    db::CalculateSessionAverages(db, when, "R", 1);
    // The empty row is skipped together with its IOPcc of 40: (7.0 + 6.5) / 2 = 6.75 and (15 + 17)
    // / 2 = 16.
    EXPECT_FLOAT_EQ(fieldOf(best, "IA_WS").toFloat(), 6.75f);
    EXPECT_FLOAT_EQ(fieldOf(best, "IA_IOPCC").toFloat(), 16.0f);
    EXPECT_THROW(db::CalculateSessionAverages(db, when, "R", 0), db::Error);
    EXPECT_EQ(fieldOf(best, "SA_WS"), QVariant(0.0f));

    // The best row itself always counts: without its WS nothing is computed.
    ASSERT_EQ(db.Execute("UPDATE Measures SET QualityIndex = 0, IA_WS = 0, IA_IOPCC = 0"), 0);
    ASSERT_EQ(db.Execute("UPDATE Measures SET QualityIndex = NULL WHERE MeasureID = ?", {best}), 0);
    EXPECT_THROW(db::CalculateSessionAverages(db, when, "R", 1), db::Error);
    EXPECT_EQ(fieldOf(best, "IA_IOPCC"), QVariant(0.0f));
}

namespace {
// A session of each eye, both computable; `breakLeft` leaves a row of the left
// eye below the intelligent window without IOPcc, so its intelligent averages
// could be written and its straight ones cannot.
struct BothEyes : Session {
    // The IDs of the two best rows. SetUp assigns them, since adding rows needs the seeded file
    // that Session::SetUp prepares.
    int right = 0, left = 0;
    void SetUp() override {
        Session::SetUp();
        right = add(7.0, 15, true);
        add(6.5, 17, false);
        left = add(8.0, 20, true, "L");
        add(7.5, 22, false, "L");
    }
    void breakLeft() {
        // The left eye's best WS is 8.0, so its window ends at 7.0 and a row at 3.0 counts in the
        // straight averages alone.
        const int below = add(3.0, 30, false, "L");
        ASSERT_EQ(db.Execute("UPDATE Measures SET IOPCC = NULL WHERE MeasureID = ?", {below}), 0);
    }
    // Initialised when the fixture is constructed, before SetUp runs, so `when` must already have
    // its value by then. Moving `when` later in a test does not rebuild the keys.
    const std::array<db::SessionKey, 2> keys{{{when, "R"}, {when, "L"}}};
    // Every average of both best rows, so a half-written session shows.
    QStringList averages(db::Database& file) {
        // Twelve texts: six fields of the right eye's best row, then the same six of the left's.
        QStringList all;
        for (int id : {right, left})
            for (const char* f : {"IA_WS", "IA_IOPCC", "IA_CRF", "SA_WS", "SA_IOPCC", "SA_CRF"})
                all << testing_db::rowsOf(file, "SELECT * FROM Measures WHERE MeasureID = ?", {id}).field(f).toString();
        return all;
    }
    // Twelve zeros, which is what averages() gives while neither best row has been written.
    const QStringList none = QStringList(12, "0");
};
}  // namespace

TEST_F(BothEyes, WritesBothKindsOfBothEyesAsTheTwoModesWould) {
    db::WriteSessionAverages(db, keys);
    const QStringList together = averages(db);
    // Zeroes what the combined write stored, so the mode by mode run must produce the values
    // afresh for the comparison to hold.
    ASSERT_EQ(db.Execute("UPDATE Measures SET IA_WS = 0, IA_IOPCC = 0, IA_CRF = 0, SA_WS = 0, SA_IOPCC = 0, SA_CRF = 0"), 0);
    both("R");
    both("L");
    EXPECT_EQ(together, averages(db));
    // Two runs that both wrote nothing would also be equal; this rules that out.
    EXPECT_NE(together, none);
    EXPECT_FLOAT_EQ(fieldOf(left, "SA_IOPCC").toFloat(), 21.0f);
}

TEST_F(BothEyes, AnEmptyValueLeavesOnlyTheModeThatMeetsItUnwritten) {
    breakLeft();
    db::WriteSessionAverages(db, keys);
    EXPECT_EQ(averages(db), QStringList({"6.75", "16", "11", "6.75", "16", "11",   // right: both kinds
                                         "7.75", "21", "11", "0", "0", "0"}));   // left: intelligent only

    // The session by session table: each kind where its mode can be computed.
    for (const AverageCase& c : kAverageCases) {
        // Each case gets a session a minute later than the last, so its rows do not mix with those
        // of earlier cases.
        when = when.addSecs(60);
        const int best = addAverageCase(db, patient, when, c);
        ASSERT_EQ(db.Execute("UPDATE Measures SET BestWeighted = -1 WHERE MeasureID = ?", {best}), 0);
        const db::SessionKey key{when, "R"};
        // The braces form a span of one key, from its address and the length 1.
        db::WriteSessionAverages(db, {&key, 1});
        expectAverages(db, best, c);
    }
}

TEST_F(BothEyes, AnEngineFailureInOneEyeKeepsNoAverageOfEither) {
    // The trigger refuses just the left eye's straight averages, so the writes of the right eye
    // can succeed first and must then be undone.
    ASSERT_EQ(db.Execute("CREATE TRIGGER refuse BEFORE UPDATE OF SA_WS ON Measures WHEN NEW.Eye = 'L' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    EXPECT_THROW(db::WriteSessionAverages(db, keys), db::Error);
    EXPECT_EQ(averages(db), none);

    // Inside a caller's transaction the failure takes back only its own writes.
    {
        db::Transaction tx(db);
        ASSERT_EQ(db.Execute("UPDATE Measures SET Notes1 = 'kept' WHERE MeasureID = ?", {right}), 0);
        EXPECT_THROW(db::WriteSessionAverages(db, keys), db::Error);
        // The commit must still succeed: the failed write may not end or spoil the transaction the
        // caller opened, and Notes1 survives.
        ASSERT_EQ(tx.commit(), 0);
    }
    EXPECT_EQ(fieldOf(right, "Notes1"), QVariant("kept"));
    EXPECT_EQ(averages(db), none);
}

TEST_F(BothEyes, AProcessKilledWhileWritingLeavesNoSessionHalfAveraged) {
    const QString path = db.path();
    // The path is taken before closing. The parent must let go of the file because the child opens
    // it exclusively, and SQLite connections must not be carried across a fork.
    db.Close();
    // The child dies at the second change of a row: written mode by mode without
    // one transaction, the first change (the right eye's intelligent averages)
    // would already be in the file, as a kill -9 would find it.
    EXPECT_EXIT(
        {
            db::Database child;
            int changes = 0;
            if (child.open(path, db::OpenMode::Exclusive, QString()) != 0) std::_Exit(1);
            sqlite3_update_hook(child.handle(), [](void* changes, int, const char*, const char*, sqlite3_int64) {
                                    // SIGKILL cannot be caught, so no destructor or rollback runs
                                    // in the child. If the second change never came, the child
                                    // would exit with 0 and the test would fail.
                                    if (++*static_cast<int*>(changes) == 2) std::raise(SIGKILL);
                                },
                                &changes);
            db::WriteSessionAverages(child, keys);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    // Reopening lets SQLite undo the unfinished transaction, so all twelve averages read 0; the
    // write that follows shows the file is still usable.
    db::Database reopened;
    ASSERT_EQ(reopened.open(path, db::OpenMode::Exclusive, QString()), 0);
    EXPECT_EQ(averages(reopened), none);
    db::WriteSessionAverages(reopened, keys);
    EXPECT_NE(averages(reopened), none);
}
