/*
 * Follows measured values from rows in the database to the numbers and captions shown for them.
 * The tests on literal values need no database: they check how the top of the range decides which
 * values are binned and summarised, and how a summary becomes text. The fixture adds patients and
 * measures to a seeded file, so that the query's filters and the rounding of values that have been
 * stored and read back are checked too.
 */
#include "statistics/Statistics.h"
#include "tests/support/DatabaseFiles.h"
#include "database/engine/Database.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace statistics;

TEST(Statistics, RangeTopAndBins) {
    struct Case {
        std::vector<double> values;
        Quantity quantity;
        bool full;
        int top;
        std::vector<std::pair<int, int>> bins;  // bin, count
    };
    // A value is held against the top before it is rounded into a bin: 50.5 is above 50 and is
    // left out, although half to even would put it in bin 50. Halves go to the even bin, so 49.5
    // counts in 50 and 24.5 in 24. With the full range the top is the largest value rounded, so
    // 30.6 gives 31 and is counted, while 30.4 gives 30 and falls above it.
    const Case cases[] = {
        {{49.5, 50.5, 12.0}, Quantity::IOPg, false, 50, {{50, 1}, {12, 1}}},    // 50.5 not counted
        {{23.2, 10.0}, Quantity::IOPcc, true, 23, {{23, 0}, {10, 1}}},  // 23.2 above its own top
        {{24.5, 25.3}, Quantity::CH, false, 25, {{24, 1}, {25, 0}}},            // 25.3 above the top
        {{9.7, 3.0}, Quantity::WS, false, 10, {{10, 1}, {3, 1}}},              // WS takes the data's top
        {{9.4, 3.0}, Quantity::WS, true, 9, {{9, 0}, {3, 1}}},                 // 9.4 above its own top
        {{30.4}, Quantity::CRF, true, 30, {{30, 0}}},
        {{30.6}, Quantity::CRF, true, 31, {{31, 1}}},
        {{0.2, 0.4}, Quantity::CH, true, 0, {{0, 0}}},
    };
    for (const Case& c : cases) {
        const int top = RangeTop(c.values, c.quantity, c.full);
        EXPECT_EQ(top, c.top) << c.values.front();
        const std::vector<int> bins = BinCounts(c.values, top);
        // There is one bin for each whole number from 0 to the top, both included. A wrong size
        // must stop the test here, since the loop below indexes the bins.
        ASSERT_EQ(bins.size(), static_cast<size_t>(top) + 1);
        for (auto [bin, count] : c.bins) EXPECT_EQ(bins[bin], count) << c.values.front() << " bin " << bin;
    }
}

TEST(Statistics, SummaryOfSeveralValuesOfOneAndOfNone) {
    // The deviation divides by one less than the count: the squares 4, 0 and 4 add up to 8, and
    // the root of 8 / 2 is 2.
    Summary s = Summarize({10, 12, 14}, 50);
    EXPECT_EQ(SummaryText(s.average, "."), "12.0");
    EXPECT_EQ(SummaryText(s.deviation, "."), "2.0");
    EXPECT_EQ(SummaryText(s.minimum, "."), "10.0");
    EXPECT_EQ(SummaryText(s.maximum, ","), "14,0");
    s = Summarize({17.25}, 50);
    EXPECT_EQ(SummaryText(s.average, "."), "17.2") << "halves to even";
    // With one value that divisor would be 0, so no deviation is given, and the missing number
    // becomes an empty caption.
    EXPECT_FALSE(s.deviation);
    EXPECT_EQ(SummaryText(s.deviation, "."), "");
    // The averages are doubles a hair off the half: 7.8500000000000005 reads
    // "7.9", 7.8499999999999996 reads "7.8".
    EXPECT_EQ(SummaryText(Summarize({6.9, 8.8}, 50).average, "."), "7.9");
    EXPECT_EQ(SummaryText(Summarize({7.7, 8.0}, 50).average, "."), "7.8");
    s = Summarize({0.2}, 0);
    EXPECT_FALSE(s.average) << "a top of 0 shows nothing";
}

TEST(Statistics, DeviationOfManyValuesMatchesADoublePrecisionReference) {
    std::mt19937 random(7);
    std::normal_distribution<double> iop(15.0, 3.0);
    std::vector<double> values(100000);
    for (double& v : values) v = std::round(static_cast<float>(iop(random)) * 10) / 10;  // stored singles, one decimal
    double mean = 0;
    for (double v : values) mean += v;
    mean /= values.size();
    // The mean is known before the squares are summed, so the reference never subtracts two large,
    // nearly equal sums.
    double squares = 0;
    for (double v : values) squares += (v - mean) * (v - mean);
    const double reference = std::sqrt(squares / (values.size() - 1));
    const Summary s = Summarize(values, 50);
    ASSERT_TRUE(s.deviation);
    EXPECT_NEAR(*s.deviation, reference, 0.0005);
    EXPECT_NEAR(*s.average, mean, 1e-9);
}

class StatisticsQuery : public testing_db::SeededFile {
protected:
    // Returns the key of the new row, which measure() needs. The race is a QVariant so that it can
    // also be null.
    int patient(const QString& name, int group, QVariant race, int sex) {
        EXPECT_EQ(db.Execute("INSERT INTO Patients (GroupID, Name, ID, RaceID, Sex) VALUES (?, ?, 1, ?, ?)",
                             {group, name, race, sex}), 0) << db.lastErrorText().toStdString();
        return static_cast<int>(db.lastInsertId());
    }
    void measure(int patientId, double iopg, bool best = true) {
        testing_db::MeasureRow row;
        row.patientId = patientId;
        row.iopg = iopg;
        row.best = best;
        testing_db::addMeasure(db, row);
    }
};

TEST_F(StatisticsQuery, FiltersByGroupSexAndRaceAndDropsPatientsWithoutARaceRow) {
    ASSERT_EQ(db.Execute("INSERT INTO Groups ([Group], ReadOnly) VALUES ('Archive', -1)"), 0);
    const int archive = static_cast<int>(db.lastInsertId());
    // Lets Dee be stored with race 99, which an enforced foreign key would refuse.
    ASSERT_EQ(db.Execute("PRAGMA foreign_keys=OFF"), 0);
    measure(patient("Ann", 2, 2, 0), 11);
    measure(patient("Bob", 2, 3, -1), 12);
    measure(patient("Cid", archive, 2, -1), 13);
    measure(patient("Dee", 2, 99, 0), 14);  // no race row 99
    measure(patient("Eve", 2, 2, 0), 15, false);  // not a best measure
    // The filter's fields are group, sex and race. Group 0 leaves out the Archive patient: sex -1
    // gives Bob's 12 but not Cid's 13. Dee's 14 appears under the empty filter and is gone once
    // sex 0 is asked for.
    const struct { Filter filter; std::vector<double> values; } cases[] = {
        {Filter{}, {11, 12, 14}},
        {Filter{archive, {}, {}}, {13}},
        {Filter{0, 0, {}}, {11}},
        {Filter{0, -1, {}}, {12}},
        {Filter{0, {}, 2}, {11}},
        {Filter{archive, -1, 2}, {13}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QueryValues(db, Quantity::IOPg, c.filter), c.values) << QuerySql(Quantity::IOPg, c.filter).toStdString();
}

// The deviation caption rounds once, from the true deviation: the rows below
// give deviations of 13.0504, 19.3497, 11.9496 and 9.4504, each a hair from a
// caption's halfway point. Equal values cancel to a tiny negative sum, which
// the rounding of the sum of squared deviations makes 0.
TEST_F(StatisticsQuery, DeviationCaptionOfStoredRowsRoundsOnlyOnce) {
    // Rounding to two decimals first would change the first four captions: 19.3497 would become
    // 19.35 and then 19.4, and 13.0504 would become 13.05 and then, half to even, 13.0.
    const struct { std::vector<double> values; const char* caption; } cases[] = {
        {{11.3, 28.1, 36.6, 40.8}, "13.1"},
        {{7.4, 9.8, 41.2, 42.9}, "19.3"},
        {{12.1, 18.5, 29.1, 32.4, 42.6}, "11.9"},
        {{14.0, 23.3, 32.9}, "9.5"},
        {std::vector<double>(21, 13.124), "0.0"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(db.Execute("DELETE FROM Measures"), 0);
        // The base class has to be named, because the fixture's own patient() hides the seeded
        // patient's key.
        for (double v : c.values) measure(SeededFile::patient, v);
        const std::vector<double> stored = QueryValues(db, Quantity::IOPg, Filter{});
        ASSERT_EQ(stored.size(), c.values.size());
        EXPECT_EQ(SummaryText(Summarize(stored, 50).deviation, ".").toStdString(), c.caption) << c.values.front();
    }
}
