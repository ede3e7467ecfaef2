/*
 * Checks when ReviewModel reads its checked measures from the database again, what the two views
 * hold and what a failed read leaves behind. Apart from the test that calls ReadMeasures directly,
 * the path is the same: load the patient, tick rows, rebuild, look at CheckedMeasures. Some tests
 * change the file by SQL between rebuilds without telling the model, so the value found shows
 * whether it came from the file or from an earlier read. MomentaryLock uses a second connection to
 * make a read fail at a chosen statement.
 */
#include "tests/review/ReviewFixture.h"

#include "database/engine/JetErrors.h"
#include "review/ReviewModel.h"

#include <sqlite3.h>

#include <algorithm>

namespace review_tests {
namespace {

// Three sessions on consecutive days, 4 to 6 March 2024 at 10:00, with one measure in each. ids
// follows the days, so ids[1] is the measure of 5 March.
class CheckedMeasuresCache : public testing_db::SeededFile {
protected:
    std::vector<int> ids;
    void SetUp() override {
        SeededFile::SetUp();
        for (int day = 0; day < 3; ++day) {
            Reading r;
            r.session = QDateTime(QDate(2024, 3, 4 + day), QTime(10, 0, 0));
            ids.push_back(addReading(db, patient, r));
        }
    }
    static void checkAll(review::ReviewModel& model) {
        for (auto& row : model.rows) row.Checked = true;
    }
    static std::vector<float> iopg(const review::ReviewModel& model) {
        std::vector<float> out;
        for (const auto& m : model.CheckedMeasures) out.push_back(m.IOPg);
        return out;
    }
};

TEST_F(CheckedMeasuresCache, ReadsAgainAfterALoadARemovedRowOrOtherChecks) {
    review::ReviewModel model(db);
    ASSERT_TRUE(model.LoadMeasurements(patient));
    checkAll(model);
    model.RebuildCheckedMeasures(review::CheckedView::Curves);
    EXPECT_EQ(iopg(model), (std::vector<float>{14, 14, 14}));

    // The model is not told of this write. A list kept from the first rebuild would still give 14,
    // so 20 proves a fresh read; it comes twice because row 0 is no longer ticked.
    ASSERT_EQ(db.Execute("UPDATE Measures SET IOPG = 20"), 0);
    model.rows[0].Checked = false;
    model.RebuildCheckedMeasures(review::CheckedView::Curves);
    EXPECT_EQ(iopg(model), (std::vector<float>{20, 20})) << "other checks";

    ASSERT_EQ(db.Execute("UPDATE Measures SET IOPG = 21"), 0);
    ASSERT_TRUE(model.LoadMeasurements(patient));
    checkAll(model);
    model.RebuildCheckedMeasures(review::CheckedView::Curves);
    EXPECT_EQ(iopg(model), (std::vector<float>{21, 21, 21})) << "a new load";

    // ids[1] is left out of the update and stays at 21 until it is deleted, so a 21 in the result
    // would mean a kept list.
    ASSERT_EQ(db.Execute("UPDATE Measures SET IOPG = 22 WHERE MeasureID <> ?", {ids[1]}), 0);
    ASSERT_EQ(db.Execute("DELETE FROM Measures WHERE MeasureID = ?", {ids[1]}), 0);
    model.removeRows({ids[1]});
    model.RebuildCheckedMeasures(review::CheckedView::Curves);
    EXPECT_EQ(iopg(model), (std::vector<float>{22, 22})) << "a removed row";
}

TEST_F(CheckedMeasuresCache, TheTrendGraphMarksTheSelectedSession) {
    review::ReviewModel model(db);
    ASSERT_TRUE(model.LoadMeasurements(patient));
    checkAll(model);
    const auto marks = [&](bool trend) {
        model.RebuildCheckedMeasures(trend ? review::CheckedView::Trend : review::CheckedView::Curves);
        std::vector<bool> out;
        for (const auto& m : model.CheckedMeasures) out.push_back(m.Highlighted);
        return out;
    };
    // The second seeded session, hence the middle mark. The ticks stay the same throughout, so the
    // marks must follow SelectDate and the view by themselves.
    model.SelectDate = QDateTime(QDate(2024, 3, 5), QTime(10, 0, 0));
    EXPECT_EQ(marks(true), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(marks(false), (std::vector<bool>{false, false, false}));
    model.SelectDate = QDateTime(QDate(2024, 3, 6), QTime(10, 0, 0));
    EXPECT_EQ(marks(true), (std::vector<bool>{false, false, true}));
}

// The measures come in the order asked for, whatever order the file keeps
// them in; ids not stored, or another patient's, give nothing.
TEST_F(CheckedMeasuresCache, ReadsTheMeasuresInTheOrderOfTheIdsAskedFor) {
    const int other = testing_db::addPatient(db, "Other, Olga");
    Reading r;
    const int foreign = addReading(db, other, r);
    std::vector<int> order = ids;
    // next_permutation ends at the last sorted order, so it visits the 6 orders of three ids only
    // when it starts from the first.
    std::sort(order.begin(), order.end());
    do {
        for (bool curves : {false, true}) {
            // Two ids that must give nothing stand between the wanted ones: they may leave no gap
            // in the result and raise no error.
            std::vector<std::int32_t> asked{order[0], 999999, order[1], foreign, order[2]};
            const auto read = review::ReadMeasures(db, patient, asked, curves);
            std::vector<std::int32_t> got;
            for (const auto& m : read.value) got.push_back(m.MeasureID);
            EXPECT_EQ(read.error, 0);
            EXPECT_EQ(got, (std::vector<std::int32_t>{order[0], order[1], order[2]}));
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

// A patient may have thousands of measures on the trend graph, which draws no
// curve: only the views that draw curves hold them.
TEST_F(CheckedMeasuresCache, OnlyTheViewsThatDrawCurvesHoldTheApplanationText) {
    ASSERT_EQ(db.Execute("UPDATE Measures SET Applanation = ' 1, 2, 3'"), 0);
    review::ReviewModel model(db);
    ASSERT_TRUE(model.LoadMeasurements(patient));
    checkAll(model);
    const auto texts = [&](review::CheckedView view) {
        EXPECT_EQ(model.RebuildCheckedMeasures(view), 0);
        EXPECT_EQ(model.checkedReadError, 0);
        QStringList out;
        for (const auto& m : model.CheckedMeasures) out << QString::fromUtf8(m.Applanation);
        return out;
    };
    EXPECT_EQ(texts(review::CheckedView::Curves), QStringList({" 1, 2, 3", " 1, 2, 3", " 1, 2, 3"}));
    EXPECT_EQ(texts(review::CheckedView::Trend), QStringList({"", "", ""}));
    // The same rows are ticked as for Trend, so a list kept from that rebuild would show empty
    // texts here.
    EXPECT_EQ(texts(review::CheckedView::Curves), QStringList({" 1, 2, 3", " 1, 2, 3", " 1, 2, 3"}));
}

// Another connection takes the file's lock for a moment: from the start of the
// next statement on `reader` whose text holds `sql` until release().
class MomentaryLock {
public:
    MomentaryLock(db::Database& reader, const QString& path, const char* sql) : reader_(reader), sql_(sql) {
        EXPECT_EQ(holder_.open(path, db::OpenMode::Shared, QString()), 0);
        // The trace fires as a statement starts, before it has read the file, so the other
        // connection can still get the lock and the read then runs into it. SQLite keeps this
        // pointer until release() clears the trace.
        sqlite3_trace_v2(reader_.handle(), SQLITE_TRACE_STMT, &MomentaryLock::started, this);
    }
    ~MomentaryLock() { release(); }
    // Runs again from the destructor after a test has called it; held_ is false by then, so no
    // second ROLLBACK is sent.
    void release() {
        sqlite3_trace_v2(reader_.handle(), 0, nullptr, nullptr);
        if (held_) {
            EXPECT_EQ(holder_.Execute("ROLLBACK"), 0);
        }
        held_ = false;
        holder_.Close();
    }
    bool taken() const { return held_; }

private:
    static int started(unsigned, void* self, void*, void* sql) {
        auto* lock = static_cast<MomentaryLock*>(self);
        // Once held, later matching statements do not begin a second transaction. EXCLUSIVE is
        // needed because a lesser lock would still let the reader read.
        if (!lock->held_ && QByteArray(static_cast<const char*>(sql)).contains(lock->sql_))
            lock->held_ = lock->holder_.Execute("BEGIN EXCLUSIVE") == 0;
        return 0;
    }
    db::Database& reader_;
    db::Database holder_;
    QByteArray sql_;
    bool held_ = false;
};

// A read of the checked measures that fails (another program held the file
// for a moment) draws nothing then, and is not kept: the next redraw reads the
// file again, though nothing in it has changed. While the failure lasts, it is
// told once.
TEST_F(CheckedMeasuresCache, AFailedReadIsToldOnceAndNotKeptForTheNextRedraw) {
    const QString path = folder.file("vtn.mdb");
    db.Close();
    ASSERT_EQ(db.open(path, db::OpenMode::Shared, QString()), 0);
    for (int redrawsWhileLocked : {1, 3}) {
        SCOPED_TRACE(redrawsWhileLocked);
        review::ReviewModel model(db);
        ASSERT_TRUE(model.LoadMeasurements(patient));
        checkAll(model);
        const auto rebuild = [&] { return model.RebuildCheckedMeasures(review::CheckedView::Curves); };
        // Made after LoadMeasurements, so that a statement of the load cannot set off the lock.
        MomentaryLock lock(db, path, "FROM Measures");
        for (int redraw = 0; redraw < redrawsWhileLocked; ++redraw) {
            // The return value reports a failure that is new, checkedReadError the state: with
            // three redraws the returns are Locked, 0, 0 while checkedReadError stays Locked.
            EXPECT_EQ(rebuild(), redraw == 0 ? db::err::Locked : 0);
            ASSERT_TRUE(lock.taken());
            EXPECT_EQ(model.checkedReadError, db::err::Locked);
            EXPECT_TRUE(model.CheckedMeasures.empty());
        }
        lock.release();
        EXPECT_EQ(rebuild(), 0);
        EXPECT_EQ(model.checkedReadError, 0);
        EXPECT_EQ(iopg(model), (std::vector<float>{14, 14, 14}));
    }
}

}  // namespace
}  // namespace review_tests
