#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace db { class Database; }

namespace statistics {

// The results the view can show, in the order of its plot list.
enum class Quantity { IOPg, IOPcc, CH, CRF, WS };

// Which best measures are counted. A group id of 0 is "All": every group that
// is not read-only. A sex (-1 male, 0 female) or a race narrows further, and
// then patients without a race row drop out.
struct Filter {
    int groupId = 0;
    std::optional<int> sex;
    std::optional<int> raceId;
};

// The chosen result of every best measure that passes the filter, in the order
// of the patients' names. A measure without that result is left out.
std::vector<double> QueryValues(db::Database& db, Quantity quantity, const Filter& filter);
// The statement the query runs (for the benchmark and tests).
QString QuerySql(Quantity quantity, const Filter& filter);

// The top bin of the histogram: the largest value rounded (halves to even),
// 0 when no value is above 0; with the default range 50 for IOPg and IOPcc and
// 25 for CH and CRF. WS always takes the data's top.
int RangeTop(const std::vector<double>& values, Quantity quantity, bool fullRange);

// One count per whole number 0..top: each value in the bin of its rounded
// value; a value above the top itself is not counted (with the top 25, 25.3
// is not, although it rounds to 25), nor one that would round below 0.
std::vector<int> BinCounts(const std::vector<double>& values, int top);

// Average, standard deviation, minimum and maximum; each empty when it cannot
// be computed (nothing at all when the top is 0; no deviation of one value).
// The sums run in double precision, so the deviation of many values is sound;
// the deviation is the root of the sum of squared deviations, rounded to three
// decimals, over n - 1.
struct Summary {
    std::optional<double> average, deviation, minimum, maximum;
};
Summary Summarize(const std::vector<double>& values, int top);

// A summary value as the labels show it: one decimal, halves to even, the
// locale's decimal separator; "" for no value.
QString SummaryText(const std::optional<double>& value, const QString& decimalSeparator);

}  // namespace statistics
