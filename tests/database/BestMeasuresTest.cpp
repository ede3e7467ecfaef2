#include "tests/database/AverageCases.h"
#include "tests/support/DatabaseFiles.h"

#include "database/BestMeasures.h"
#include "database/RecalculatedRows.h"
#include "database/engine/JetErrors.h"
#include "database/engine/Recordset.h"
#include "database/engine/Statement.h"
#include "database/engine/StopAtEnd.h"

#include "analysis/ResultsChain.h"
#include "analysis/WaveformParameters.h"
#include "analysis/WaveformScore.h"
#include "tests/analysis/SyntheticReading.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <utility>

using namespace testing_db;

namespace {
// Stored signals that are not 400 samples: the recompute leaves such rows' WS
// alone, so the marking can be tested on chosen scores.
const QString kShortSignal = "1,2,3";

struct Marks : SeededFile {
    int add(double ws, const QVariant& eye = "R", bool best = false, QVariant session = QVariant::fromValue(nullptr)) {
        return addMeasure(db, {.patientId = patient, .eye = eye, .sessionDate = when, .ws = ws, .best = best,
                               .sessionOverride = session, .pressure = kShortSignal, .applanation = kShortSignal});
    }
    // The system's end comes as the next statement on the file runs: the engine
    // stops that statement, as the program's watch of the end would.
    void endDuringNextStatement() {
        static bool ended;
        ended = false;
        sqlite3_progress_handler(db.handle(), 1, [](void* ended) {
            if (std::exchange(*static_cast<bool*>(ended), true)) return 0;
            db::NoteEndRequest();
            return 1;
        }, &ended);
    }
    void TearDown() override { db::ForgetEndRequest(); }
    QList<int> bestRows() {
        db::Statement st(db, "SELECT MeasureID FROM Measures WHERE BestWeighted = -1 ORDER BY MeasureID");
        QList<int> ids;
        while (st.next()) ids << st.value(0).toInt();
        return ids;
    }
};
}  // namespace

TEST_F(Marks, MarksExactlyOneRowPerSessionAndEyeEvenWhenTheBestScoresTie) {
    const int tieA = add(8.1);
    const int tieB = add(8.1);
    add(7.0, "R", true);        // marked before, no longer the best
    const int left = add(5.0, "L");
    add(4.0, "L", true);        // a second stale mark in the same session
    const int later = add(1.0, "R", false, when.addSecs(1));
    db::RecalculateBestMeasures(db);
    const QList<int> best = bestRows();
    ASSERT_EQ(best.size(), 3);
    EXPECT_TRUE(best[0] == tieA || best[0] == tieB);
    EXPECT_EQ(best.mid(1), QList<int>({left, later}));
    EXPECT_EQ(fieldOf(tieA, "QualityIndex"), QVariant(8.1));  // unusable signals keep their WS
}

// Asked for the averages too, each best row gets each kind where its mode can be
// computed, written with its mark.
TEST_F(Marks, WithAveragesEachKindIsWrittenWhereItsModeCanBeComputed) {
    std::vector<int> best;
    QDateTime at = when;
    for (const AverageCase& c : kAverageCases) best.push_back(addAverageCase(db, patient, at = at.addSecs(60), c));
    db::RecalculateOptions options;
    options.averages = true;
    db::RecalculateBestMeasures(db, options);
    EXPECT_EQ(bestRows(), QList<int>(best.begin(), best.end()));
    for (std::size_t i = 0; i < best.size(); ++i) expectAverages(db, best[i], kAverageCases[i]);
}

TEST_F(Marks, NeverMarksARowWithoutAProperEyeOrSession) {
    add(9.0, "r");
    add(9.5, QVariant());
    add(9.9, "R", true, QVariant());
    const int proper = add(2.0, "R");
    db::RecalculateBestMeasures(db);
    EXPECT_EQ(bestRows(), QList<int>({proper}));
}

TEST_F(Marks, ScoresStoredReadingsAgainWithoutBorrowingFromTheRowBefore) {
    const auto strong = testing_support::syntheticReading(0);
    const auto weak = testing_support::syntheticReading(4);
    const auto rowOf = [&](const testing_support::SyntheticReading& r) {
        return MeasureRow{.patientId = patient, .sessionDate = when, .ws = 0.5, .iopg = 16,
                          .pressure = sampleList(r.pressure), .applanation = sampleList(r.applanation)};
    };
    const int weakId = addMeasure(db, rowOf(weak));
    const int strongId = addMeasure(db, rowOf(strong));
    const int broken = add(3.3);  // after a good row: keeps its own values
    db::RecalculateBestMeasures(db);

    for (const auto& [id, reading] : {std::pair{strongId, strong}, std::pair{weakId, weak}}) {
        analysis::PeakPair peaks;
        analysis::computeWaveformFeatures(reading.applanationCurve(), reading.pressureCurve(), 16.0f, peaks);
        const double ws = analysis::CalculateWaveformScore(peaks);
        EXPECT_EQ(fieldOf(id, "QualityIndex").toDouble(), ws);
        EXPECT_EQ(fieldOf(id, "TearFilmValue").toFloat(),
                  static_cast<float>(analysis::CalculateTearFilmValue(reading.applanationCurve())));
    }
    EXPECT_GT(fieldOf(strongId, "QualityIndex").toDouble(), fieldOf(weakId, "QualityIndex").toDouble());
    EXPECT_EQ(fieldOf(broken, "QualityIndex"), QVariant(3.3));
    EXPECT_EQ(fieldOf(broken, "TearFilmValue"), QVariant(0.0f));
    EXPECT_EQ(bestRows(), QList<int>({strongId}));
}

// A session found by lookup is read before it is averaged: a read that the
// system's end stops stops the work, as a stopped write does, where a session
// whose row is gone is passed over.
TEST_F(Marks, TheEndStoppingTheReadOfASessionStopsTheAveragesByLookup) {
    const auto measure = [&](double ws, bool best) {
        return addMeasure(db, {.patientId = patient, .sessionDate = when, .ws = ws, .iopcc = 15, .iopg = 16,
                               .ch = 10, .crf = 11, .best = best});
    };
    const int best = measure(7.0, true);
    measure(6.5, false);
    std::vector<db::Scored> rows(2);
    rows[0].id = best + 100;  // gone from the file
    rows[1].id = best;
    for (db::Scored& row : rows) {
        row.eye = "R";
        row.best = row.averagesByLookup = true;
    }

    endDuringNextStatement();
    int stopped = 0;
    try {
        db::AverageByLookup(db, {rows[1]});
    } catch (const db::Error& e) {
        stopped = e.number();
    }
    EXPECT_EQ(stopped, db::err::Interrupted) << "the work went on past the stopped read";
    EXPECT_EQ(fieldOf(best, "IA_WS"), QVariant(0.0f));

    db::ForgetEndRequest();
    db::AverageByLookup(db, rows);
    EXPECT_FLOAT_EQ(fieldOf(best, "IA_WS").toFloat(), 6.75f);
    EXPECT_FLOAT_EQ(fieldOf(best, "SA_IOPCC").toFloat(), 15.0f);
}
