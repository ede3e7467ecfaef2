/*
 * Exercises the deletion of measures and sessions, either through the open review window (Delete
 * key, row menu) or by calling the delete functions on the database. A session is seeded first and
 * its ids are kept in the fixture, so that each test can compare what is stored afterwards with
 * what the list shows. Where the window is used, the answer to its question is queued before the
 * key or menu choice that raises it. The closing test stands apart: it maps a measure held in
 * memory to the keratoconus inputs, with no database.
 */
#include "tests/review/ReviewFixture.h"

#include "review/KeratoconusRows.h"
#include "review/MeasureEdits.h"
#include "review/MeasureStore.h"
#include "review/windows/MeasureList.h"

#include "tests/support/PersonKeys.h"

#include <QTest>

#include <functional>
#include <optional>

namespace review_tests {
namespace {

using app::MsgResult;

// Keeps the ids of the last seeded session. The helpers that take an id look it up in the open
// window's model, so open() has to come before them.
class ReviewDeletes : public ReviewWindowTest {
protected:
    int best = 0;
    // In the order of the scores given to seed, without the best: after seed({7.2, 8.4, 8.4}),
    // rest[1] is the first 8.4.
    std::vector<int> rest;
    // One right-eye session: the best (WS 9) and three more.
    void seed(std::initializer_list<double> scores, std::optional<int> of = {}) {
        Reading b;
        b.best = true;
        b.ws = 9;
        best = addReading(db, of.value_or(patient), b);
        // A test may seed more than once; only the newest session's ids may remain, or rest[1]
        // would point into an earlier one.
        rest.clear();
        for (double ws : scores) {
            Reading r;
            r.ws = ws;
            rest.push_back(addReading(db, of.value_or(patient), r));
        }
    }
    // Gives -1 for an id that the model no longer holds, which is how a test sees that a row has
    // gone.
    int rowOf(int id) { return review::RowOfMeasure(win().model().rows, id); }
    // The question is asked while the key click is being handled, so its answer must already be
    // queued when this is called.
    void deleteKeyOn(int id) {
        auto* list = control<MeasureList>("lvwMeasurements");
        list->setCurrentRow(rowOf(id), false);
        QTest::keyClick(list, Qt::Key_Delete);
    }
};

// The two 8.4 scores tie, and the one stored first takes over as best: rest[1], not rest[2].
TEST_F(ReviewDeletes, BestValuePromotesTheFirstOfTheHighest) {
    seed({7.2, 8.4, 8.4});
    ASSERT_TRUE(open(patient));
    prompts.answer(MsgResult::Yes);
    deleteKeyOn(best);  // a bold row: the best value
    EXPECT_EQ(prompts.messages()[0],
              "Are you sure you want to delete the best signal value from this session and promote the next best?");
    EXPECT_EQ(prompts.shown()[0].defaultButton, 2);
    EXPECT_FALSE(review::ReadMeasure(db, best).value.has_value());
    EXPECT_TRUE(fieldOf(rest[1], "BestWeighted").toBool());
    EXPECT_FALSE(fieldOf(rest[2], "BestWeighted").toBool());
    // The window was not reopened, so a bold row here means that the delete also refreshed the
    // list.
    EXPECT_TRUE(control<MeasureList>("lvwMeasurements")->rowBold(rowOf(rest[1])));
    EXPECT_EQ(rowOf(best), -1);
    ASSERT_EQ(navigator.closedSignals.size(), 1u);
    EXPECT_EQ(navigator.closedSignals[0], best);
}

// A score of 0 does not qualify for promotion. The delete still succeeds, reports promoted as 0
// and leaves the session without a best value.
TEST_F(ReviewDeletes, ZeroScoresPromoteNothing) {
    seed({0, 0});
    const review::DeleteOutcome out = review::DeleteBestSignalValue(db, patient, best);
    EXPECT_EQ(out.error, 0);
    EXPECT_EQ(out.promoted, 0);
    for (int id : rest) EXPECT_FALSE(fieldOf(id, "BestWeighted").toBool());
}

TEST_F(ReviewDeletes, NoDeletesNothingAndAFailureChangesNothing) {
    seed({7.0});
    ASSERT_TRUE(open(patient));
    prompts.answer(MsgResult::No);
    deleteKeyOn(rest[0]);
    EXPECT_TRUE(review::ReadMeasure(db, rest[0]).value.has_value());
    // From here on the engine aborts each delete of a measure, while reads and updates still work,
    // so the failure comes after the user has said Yes.
    ASSERT_EQ(db.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Measures BEGIN "
                                        "SELECT RAISE(ABORT, 'refused'); END")),
              0);
    prompts.answer(MsgResult::Yes);
    deleteKeyOn(best);
    EXPECT_TRUE(review::ReadMeasure(db, best).value.has_value());
    // The promotion must not outlive the failed delete: otherwise the session would have two best
    // values.
    EXPECT_FALSE(fieldOf(rest[0], "BestWeighted").toBool());
    EXPECT_EQ(win().model().rows.size(), 2u);
    EXPECT_TRUE(prompts.messages().back().contains("could not be deleted"));
}

// A remaining measure below the intelligent window lacks its IOPcc: the
// straight averages cannot be computed and keep what they were, the
// intelligent ones are written, and the delete stands.
TEST_F(ReviewDeletes, AnEmptyValueLeavesOnlyTheAveragesItStopsAndTheDeleteStands) {
    seed({8.5, 3.0});
    ASSERT_EQ(db.Execute("UPDATE Measures SET IOPCC = NULL WHERE MeasureID = ?", {rest[1]}), 0);
    // The measure deleted is the 8.5, not the best, so nothing is promoted and only the averages
    // kept on the best row are at stake.
    const review::DeleteOutcome out = review::DeleteMeasure(db, patient, rest[0]);
    EXPECT_EQ(out.error, 0) << out.errorText.toStdString();
    EXPECT_FALSE(review::ReadMeasure(db, rest[0]).value.has_value());
    // Scores 9 and 3.0 remain. The 3.0 is outside the intelligent window, so those averages equal
    // the best's own values. A straight WS average would be (9 + 3) / 2 = 6; the 9 expected here
    // shows that one missing IOPcc holds back all five straight averages, even those whose values
    // are present.
    const struct { const char* field; float value; } expected[] = {
        {"IA_WS", 9}, {"IA_IOPCC", 15}, {"IA_IOPG", 14}, {"IA_CH", 10}, {"IA_CRF", 10},  // the best alone
        {"SA_WS", 9}, {"SA_IOPCC", 9}, {"SA_IOPG", 9}, {"SA_CH", 9}, {"SA_CRF", 9},      // as stored before
    };
    for (const auto& e : expected) EXPECT_EQ(fieldOf(best, e.field), QVariant(e.value)) << e.field;
}

TEST_F(ReviewDeletes, SessionDeleteTouchesOnlyThisPatient) {
    seed({7.0});
    const int other = testing_db::addPatient(db, "Roe, Rick");
    Reading same;  // another patient's session at the same second
    const int foreign = addReading(db, other, same);
    // One measure's id stands for its whole session. The session time alone would match the other
    // patient's measure too, so the patient has to limit the delete.
    const review::DeleteOutcome out = review::DeleteSession(db, patient, best);
    EXPECT_EQ(out.error, 0);
    EXPECT_EQ(out.deleted.size(), 2u);
    EXPECT_TRUE(review::ReadMeasure(db, foreign).value.has_value());
    EXPECT_FALSE(review::ReadMeasure(db, rest[0]).value.has_value());
}

// No answer is queued and no question appears: the delete is stopped before the user is asked.
TEST_F(ReviewDeletes, ReadOnlyGroupRefusesEveryRoad) {
    const int archived = addGroupPatient(db, "Old, Ann", true);
    Reading b;
    b.best = true;
    const int id = addReading(db, archived, b);
    ASSERT_TRUE(open(archived));
    deleteKeyOn(id);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(review::ReadMeasure(db, id).value.has_value());
}

// After each delete no row is current and no measure is shown, whatever row
// the list would have moved to: Delete pressed again asks nothing and deletes
// nothing. The patient has a second session, so the window stays open.
TEST_F(ReviewDeletes, AfterEachDeleteNoRowIsLeftForASecondDelete) {
    // Six measures are stored per pass, two in the later session and four in the seeded one.
    // Deleting the best leaves 5, deleting its session leaves 2.
    const struct {
        const char* name;
        std::function<bool(int row)> remove;  // of the best row of the first session
        const char* question;
        int left;  // measures stored after it
    } roads[] = {
        {"Delete key on the best value: the next best is promoted",
         [this](int row) { return clickRow(row) && testing_support::pressAsPerson(Qt::Key_Delete); },
         "Are you sure you want to delete the best signal value from this session and promote the next best?", 5},
        {"the menu's Delete Session", [this](int row) { return chooseFromRowMenu(row, "Delete Session"); },
         "Are you sure you want to delete this session?", 2},
    };
    int n = 0;
    for (const auto& r : roads) {
        SCOPED_TRACE(r.name);
        if (window) window->close();
        // A new patient for each pass keeps the counts free of what the pass before left stored.
        const int person = testing_db::addPatient(db, QStringLiteral("Roe, Ann%1").arg(++n));
        Reading later;
        later.session = later.session.addDays(1);
        later.best = true;
        addReading(db, person, later);
        later.best = false;
        addReading(db, person, later);
        seed({7.2, 8.4, 8.4}, person);
        ASSERT_TRUE(open(person));
        // pressAsPerson is given no widget, unlike the click in deleteKeyOn, so the window must be
        // active for the key to reach it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        prompts.clear();
        prompts.answer(MsgResult::Yes);
        ASSERT_TRUE(r.remove(rowOf(best)));
        // Comparing the joined messages also proves that nothing else was told, such as a failure
        // after the question.
        ASSERT_EQ(prompts.messages().join(" | ").toStdString(), r.question);
        const auto stored = [&] {
            return testing_db::rowsOf(db, "SELECT COUNT(*) AS n FROM Measures WHERE PatientID = ?", {person})
                .field("n")
                .toInt();
        };
        ASSERT_EQ(stored(), r.left);
        EXPECT_EQ(control<MeasureList>("lvwMeasurements")->currentRow(), -1);
        EXPECT_EQ(text("lblIOPgSignal"), "");

        // With a Yes waiting, a second delete that did get through would lower the count instead
        // of stopping at its question.
        prompts.answer(MsgResult::Yes);
        ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Delete));
        EXPECT_EQ(prompts.messages().join(" | ").toStdString(), r.question) << "no row: no question";
        EXPECT_EQ(stored(), r.left);
        if (r.left == 5) {
            EXPECT_TRUE(fieldOf(rest[1], "BestWeighted").toBool()) << "the promoted value stays";
        }
    }
}

// Items 0 to 22 stand in the table at their index plus 4. The WS takes place 27, so from item 23
// on the shift is 5: item 36 lands at 41.
TEST(KeratoconusRows, MapsTheStoredRowAndRefusesShortOnes) {
    review::StoredMeasure m;
    m.PCSoftware = QStringLiteral("3.1.2");
    m.IOPG = 14;
    m.IOPCC = 15;
    m.CRF = 10;
    m.CH = 11;
    m.QualityIndex = 8;
    m.Indexes = waveformValues();  // item i is 0.5 + i
    charting::WaveformParameterTable table{};
    ASSERT_TRUE(review::ParameterTableFromRow(m, table));
    EXPECT_EQ(table[0].Value, 14);
    EXPECT_EQ(table[3].Value, 11);
    EXPECT_EQ(table[4].Value, 0.5);    // item 0
    EXPECT_EQ(table[26].Value, 22.5);  // item 22
    EXPECT_EQ(table[27].Value, 8);     // WS
    EXPECT_EQ(table[28].Value, 23.5);  // item 23
    EXPECT_EQ(table[41].Value, 36.5);  // item 36
    const auto kc = review::KcInputsFromRow(m);
    ASSERT_TRUE(kc.has_value());
    // Items end in .5, which tells the sources apart: 10 is CRF, 8 the quality index, and the
    // others are items 3, 8, 13, 24 and 2.
    EXPECT_EQ(*kc, (analysis::KCFeatures{10, 3.5, 8.5, 13.5, 8, 24.5, 2.5}));
    // A list with a single value and no list at all are both refused.
    for (const QVariant& indexes : {QVariant(QStringLiteral("2")), QVariant()}) {
        review::StoredMeasure bad = m;
        bad.Indexes = indexes.isNull() ? std::nullopt : std::optional<QString>(indexes.toString());
        charting::WaveformParameterTable untouched{};
        EXPECT_FALSE(review::ParameterTableFromRow(bad, untouched));
        // IOPG was available, yet its place is still 0: a refusal writes nothing to the caller's
        // table.
        EXPECT_EQ(untouched[0].Value, 0);
        EXPECT_FALSE(review::KcInputsFromRow(bad).has_value());
    }
    // The indexes are complete here; the PCSoftware value alone makes the row unfit for these
    // inputs.
    review::StoredMeasure old = m;
    old.PCSoftware = QStringLiteral("2");
    EXPECT_FALSE(review::KcInputsFromRow(old).has_value());
}

}  // namespace
}  // namespace review_tests
