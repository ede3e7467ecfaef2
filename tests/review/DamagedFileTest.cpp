#include "tests/review/ReviewFixture.h"

#include "database/MeasurementDatabase.h"
#include "database/engine/JetErrors.h"
#include "review/MeasureStore.h"
#include "review/windows/MeasureList.h"

#include <gtest/gtest.h>

using namespace review_tests;

namespace {

// A patient with 400 measures (one an hour), in a file that is then damaged
// in its middle and opened again as the program opens it.
class DamagedFile : public ReviewWindowTest {
protected:
    void SetUp() override {
        ReviewWindowTest::SetUp();
        ASSERT_EQ(db.Execute("BEGIN"), 0);
        for (int i = 0; i < 400; ++i) {
            Reading r;
            r.session = QDateTime(QDate(2020, 1, 1), QTime(9, 0)).addSecs(i * 3600);
            r.number = i + 1;
            r.eye = i % 2 ? "L" : "R";
            addReading(db, patient, r);
        }
        ASSERT_EQ(db.Execute("COMMIT"), 0);
        db.Close();
    }
    void reopen() { ASSERT_EQ(db::OpenMeasurementDatabase(db, folder.file("vtn.mdb")), 0); }
};

}  // namespace

TEST_F(DamagedFile, TheWholeFileListsEveryMeasure) {
    reopen();
    const db::ReadResult<review::ListRows> read = review::ReadMeasureRows(db, patient);
    EXPECT_EQ(read.value.size(), 400u);
    EXPECT_EQ(read.error, 0);
    ASSERT_TRUE(open(patient));
    EXPECT_EQ(control<MeasureList>("lvwMeasurements")->topLevelItemCount(), 400);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// Damaged pages make the read of the list fail: the user is told, with the
// engine's number, and the list shows no measure rather than some of them.
TEST_F(DamagedFile, AFailedReadIsToldWithItsNumberAndListsNoMeasure) {
    testing_db::damageMiddle(folder.file("vtn.mdb"));
    reopen();
    const db::ReadResult<review::ListRows> read = review::ReadMeasureRows(db, patient);
    EXPECT_TRUE(read.value.empty());
    EXPECT_EQ(read.error, db::err::NotADatabase);

    EXPECT_FALSE(open(patient));
    EXPECT_TRUE(win().readFailed());
    ASSERT_EQ(prompts.messages(),
              QStringList{"The measurements could not be read from the database (error 3343)."});
    EXPECT_EQ(prompts.shown().back().icon, app::MsgIcon::Critical);
    EXPECT_EQ(control<MeasureList>("lvwMeasurements")->topLevelItemCount(), 0);
    EXPECT_TRUE(win().model().rows.empty());
}
