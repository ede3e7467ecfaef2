#include "tests/review/ReviewFixture.h"

#include "review/ReviewModel.h"

#include <algorithm>

namespace review_tests {
namespace {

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

    ASSERT_EQ(db.Execute("UPDATE Measures SET IOPG = 20"), 0);
    model.rows[0].Checked = false;
    model.RebuildCheckedMeasures(review::CheckedView::Curves);
    EXPECT_EQ(iopg(model), (std::vector<float>{20, 20})) << "other checks";

    ASSERT_EQ(db.Execute("UPDATE Measures SET IOPG = 21"), 0);
    ASSERT_TRUE(model.LoadMeasurements(patient));
    checkAll(model);
    model.RebuildCheckedMeasures(review::CheckedView::Curves);
    EXPECT_EQ(iopg(model), (std::vector<float>{21, 21, 21})) << "a new load";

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
    std::sort(order.begin(), order.end());
    do {
        for (bool curves : {false, true}) {
            std::vector<std::int32_t> asked{order[0], 999999, order[1], foreign, order[2]};
            int error = -1;
            std::vector<std::int32_t> got;
            for (const auto& m : review::ReadMeasures(db, patient, asked, curves, error)) got.push_back(m.MeasureID);
            EXPECT_EQ(error, 0);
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
        for (const auto& m : model.CheckedMeasures) out << m.Applanation;
        return out;
    };
    EXPECT_EQ(texts(review::CheckedView::Curves), QStringList({" 1, 2, 3", " 1, 2, 3", " 1, 2, 3"}));
    EXPECT_EQ(texts(review::CheckedView::Trend), QStringList({"", "", ""}));
    EXPECT_EQ(texts(review::CheckedView::Curves), QStringList({" 1, 2, 3", " 1, 2, 3", " 1, 2, 3"}));
}

}  // namespace
}  // namespace review_tests
