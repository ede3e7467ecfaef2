#include "tests/review/ReviewFixture.h"

#include "database/engine/Statement.h"
#include "review/MeasureStore.h"
#include "review/windows/MeasureList.h"
#include "tests/support/LocalZone.h"

#include <QTreeView>

namespace review_tests {
namespace {

// The list reads its dates straight from the stored text where it can; what
// it shows must be what the stored value reads as, on the days the clock
// changes too.
class ListDates : public ReviewWindowTest {
protected:
    // A measure whose stored date is the text as given.
    void addStored(const char* text, int number) {
        Reading r;
        r.number = number;
        const int id = addReading(db, patient, r);
        db::Statement st(db, QStringLiteral("UPDATE Measures SET MeasureDate = ? WHERE MeasureID = ?"));
        st.bind(1, QString::fromLatin1(text)).bind(2, id);
        ASSERT_EQ(st.run(), 0) << text;
    }
    // The stored date as the database layer reads any date field.
    QDateTime generalReading(std::int32_t measureId) {
        db::Statement st(db, QStringLiteral("SELECT MeasureDate FROM Measures WHERE MeasureID = ?"));
        st.bind(1, measureId);
        return st.next() ? st.value(0).toDateTime() : QDateTime();
    }
    // The list's rows by measure number.
    std::map<int, review::ListRow> rowsByNumber() {
        std::map<int, review::ListRow> rows;
        for (const review::ListRow& r : review::ReadMeasureRows(db, patient).value) rows[r.MeasureNumber] = r;
        return rows;
    }
    testing_support::LocalZone zone{"Europe/Berlin"};
};

TEST_F(ListDates, RowsCarryTheStoredClockTime) {
    const struct {
        const char* text;
        QDate date;
        QTime time;
    } cases[] = {
        {"2024-06-01 08:00:00", QDate(2024, 6, 1), QTime(8, 0)},
        {"2024-03-30 23:59:59", QDate(2024, 3, 30), QTime(23, 59, 59)},
        {"2024-10-27 02:30:00", QDate(2024, 10, 27), QTime(2, 30)},  // the hour that comes twice
        {"2024-10-27 03:10:00", QDate(2024, 10, 27), QTime(3, 10)},
        {"2024-03-05", QDate(2024, 3, 5), QTime(0, 0)},
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) addStored(cases[i].text, i + 1);
    const auto rows = rowsByNumber();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const review::ListRow& r = rows.at(i + 1);
        EXPECT_EQ(r.MeasureDate.date(), cases[i].date) << cases[i].text;
        EXPECT_EQ(r.MeasureDate.time(), cases[i].time) << cases[i].text;
        EXPECT_EQ(QDateTime(r.MeasureDate), QDateTime(cases[i].date, cases[i].time)) << cases[i].text;
    }
}

// A time in the hour the clock skips, and texts that are no date, read as
// the database layer reads any date field, and the list shows that.
TEST_F(ListDates, OddValuesReadAsTheFileReadsThem) {
    const char* texts[] = {"2024-03-31 02:30:00", "2024-03-31 01:59:59", "2024-03-31 03:00:00", "not a date",
                           "2024-13-01 10:00:00"};
    for (int i = 0; i < static_cast<int>(std::size(texts)); ++i) addStored(texts[i], i + 1);
    addStored("2024-04-02 09:00:00", 99);  // the newest, checked on opening
    const auto rows = rowsByNumber();
    ASSERT_TRUE(open(patient));
    auto* list = control<QTreeView>("lvwMeasurements");
    for (int i = 0; i < static_cast<int>(std::size(texts)); ++i) {
        const review::ListRow& r = rows.at(i + 1);
        const QDateTime general = generalReading(r.MeasureID);
        EXPECT_EQ(r.MeasureDate.date(), general.date()) << texts[i];
        EXPECT_EQ(r.MeasureDate.time(), general.time()) << texts[i];
        const int row = review::RowOfMeasure(win().model().rows, r.MeasureID);
        EXPECT_EQ(list->model()->index(row, 1).data().toString(), MeasureList::dateText(general)) << texts[i];
    }
}

}  // namespace
}  // namespace review_tests
