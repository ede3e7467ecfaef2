/*
 * Checks the table of 42 waveform parameters and the separate order in which they are shown. The
 * order holds table rows, so a display place is looked up as table[order[place]]. Norms and values
 * are filled by separate calls that leave each other's fields alone.
 */
#include "charting/WaveformNorms.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using charting::WaveformParameterOrder;
using charting::WaveformParameterTable;

TEST(WaveformParameters, OrderIsAPermutationShowingTheGroupsLeftToRight) {
    WaveformParameterTable table;
    WaveformParameterOrder order;
    charting::InitWaveformParameterNorms(table);
    charting::InitWaveformParameterOrder(order);
    // 42 different numbers with least 0 and greatest 41 can only be each row once.
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 42u);
    EXPECT_EQ(*std::min_element(order.begin(), order.end()), 0);
    EXPECT_EQ(*std::max_element(order.begin(), order.end()), 41);
    EXPECT_EQ(order[4], 27);
    EXPECT_EQ(order[41], 26);
    QStringList shown;
    for (auto r : order) shown << table[r].Name;
    EXPECT_EQ(shown.join(", "),
              "IOPcc, IOPg, CH, CRF, WS, p1area, p2area, p2area1, p1area1, dslope1, h1, h11, h2, "
              "h21, w1, w2, w11, w21, aspect1, aspect2, aspect11, aspect21, path1, path2, path11, "
              "path21, uslope1, uslope2, dslope2, uslope11, uslope21, dslope11, dslope21, dive1, "
              "dive2, mslew1, mslew2, slew1, slew2, aindex, bindex, aplhf");
}

TEST(WaveformParameters, NormsLeaveValuesAndKeepTheirNamesAndConstants) {
    WaveformParameterTable table;
    charting::InitWaveformParameterNorms(table);
    for (const auto& row : table) {
        EXPECT_EQ(row.Value, 0) << row.Name.toStdString();
        EXPECT_GT(row.SD, 0) << row.Name.toStdString();
    }
    // Value is still 0 here, so this is -Mean / SD and checks both constants at once; SD is a
    // divisor, hence the check above that it is positive.
    EXPECT_NEAR((table[6].Value - table[6].Mean) / table[6].SD, -3.695, 5e-4);  // p1area
    EXPECT_EQ(table[27].Name, "WS");
    EXPECT_EQ(table[2].Name, "CRF");
    EXPECT_EQ(table[41].Name, "path21");
    EXPECT_DOUBLE_EQ(table[26].SD, 0.31187);

    // Setting the norms again must not wipe a value already in the table.
    table[10].Value = 123.5;
    charting::InitWaveformParameterNorms(table);
    EXPECT_DOUBLE_EQ(table[10].Value, 123.5);
}

TEST(WaveformParameters, ValuesComeFromTheResultsAndTheStoredList) {
    WaveformParameterTable table;
    charting::InitWaveformParameterNorms(table);
    std::vector<double> list(37);
    for (int k = 0; k < 37; ++k) list[k] = 1000 + k + 1;  // list value k+1
    charting::SetWaveformParameterValues(table, 15.1, 16.2, 10.3, 9.4, 7.5, list);
    // Row 27 is filled from its own argument and splits the list: rows 4 to 26 take list values 1
    // to 23, and rows 28 to 41 take 24 to 37. The cases sit at both ends of each run, where a
    // shift by one would show.
    const struct { int row; double value; } cases[] = {
        {0, 15.1}, {1, 16.2}, {2, 10.3}, {3, 9.4}, {27, 7.5},
        {4, 1001}, {26, 1023}, {28, 1024}, {41, 1037}};
    for (auto c : cases) EXPECT_DOUBLE_EQ(table[c.row].Value, c.value) << c.row;
}
