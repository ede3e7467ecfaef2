/*
 * Reads one result of the best measures from the database and reduces it to histogram bins and
 * summary figures. The caller takes the values from QueryValues(), a top from RangeTop(), and
 * gives both to BinCounts() and Summarize(). No state is kept between the calls, so the same
 * values and top must be passed to both for the figures to fit the picture.
 */
#include "statistics/Statistics.h"

#include "core/FixedDecimals.h"
#include "core/Numbers.h"
#include "database/engine/Statement.h"

#include <algorithm>
#include <cmath>

namespace statistics {

namespace {

// The name goes into the SQL text, as a column cannot be bound; it comes from this fixed list and
// never from input.
const char* fieldOf(Quantity q) {
    switch (q) {
    case Quantity::IOPg: return "IOPG";
    case Quantity::IOPcc: return "IOPCC";
    case Quantity::CH: return "CH";
    case Quantity::CRF: return "CRF";
    case Quantity::WS: return "QualityIndex";
    }
    return "IOPG";
}

float toSingle(double v) { return static_cast<float>(v); }

}  // namespace

// One routine builds every form of the query; the filter's values are bound.
QString QuerySql(Quantity quantity, const Filter& filter) {
    QString sql = QStringLiteral(
                      "SELECT Measures.%1 FROM (Measures INNER JOIN Patients ON Measures.PatientID = Patients.PatientID)"
                      " INNER JOIN Groups ON Patients.GroupID = Groups.GroupID")
                      .arg(QLatin1String(fieldOf(quantity)));
    if (filter.sex || filter.raceId) sql += QStringLiteral(" INNER JOIN Races ON Patients.RaceID = Races.RaceID");
    sql += QStringLiteral(" WHERE Measures.BestWeighted <> 0");
    if (filter.sex) sql += QStringLiteral(" AND Patients.Sex = ?");
    if (filter.raceId) sql += QStringLiteral(" AND Races.RaceID = ?");
    sql += filter.groupId == 0 ? QStringLiteral(" AND Groups.ReadOnly = 0") : QStringLiteral(" AND Groups.GroupID = ?");
    return sql + QStringLiteral(" ORDER BY Patients.Name");
}

std::vector<double> QueryValues(db::Database& db, Quantity quantity, const Filter& filter) {
    db::Statement st(db, QuerySql(quantity, filter));
    // The parameters are bound by position, so the order sex, race, group must match the order of
    // the question marks in QuerySql(). Group 0 has no question mark and is not bound.
    int index = 1;
    if (filter.sex) st.bind(index++, *filter.sex);
    if (filter.raceId) st.bind(index++, *filter.raceId);
    if (filter.groupId != 0) st.bind(index++, filter.groupId);
    std::vector<double> values;
    while (st.next())
        if (!st.isNull(0)) values.push_back(st.value(0).toDouble());
    return values;
}

int RangeTop(const std::vector<double>& values, Quantity quantity, bool fullRange) {
    // Each value is compared with the rounded top so far: 12.4 gives 12, 17.6 raises it to 18, and
    // 17.9 then changes nothing.
    double top = 0;
    for (double v : values)
        if (v > top) top = static_cast<double>(app::RoundHalfEven(v));
    if (!fullRange && quantity != Quantity::WS)
        return quantity == Quantity::IOPg || quantity == Quantity::IOPcc ? 50 : 25;
    return static_cast<int>(top);
}

std::vector<int> BinCounts(const std::vector<double>& values, int top) {
    // There is a bin for 0 as well, so top 25 makes 26 bins, and even a negative top leaves one.
    std::vector<int> bins(static_cast<size_t>(std::max(top, 0)) + 1, 0);
    for (double v : values) {
        if (v > top) continue;
        const auto bin = app::RoundHalfEven(v);
        if (bin >= 0 && bin <= top) ++bins[static_cast<size_t>(bin)];
    }
    return bins;
}

// The top only decides whether there is a summary at all. Values above it still count: with top 25
// a value of 30 is in no bin but enters the average and the maximum.
Summary Summarize(const std::vector<double>& values, int top) {
    Summary s;
    if (top <= 0 || values.empty()) return s;
    double sum = 0, squares = 0;
    float minimum = toSingle(values.front()), maximum = 0;
    for (double v : values) {
        sum += v;
        squares += v * v;
        minimum = std::min(minimum, toSingle(v));
        maximum = std::max(maximum, toSingle(v));
    }
    const double n = static_cast<double>(values.size());
    s.average = sum / n;
    s.minimum = minimum;
    s.maximum = maximum;
    // The sum of squared deviations is rounded before the root, and the root
    // is left whole for its caption, which rounds once: rounding the root too
    // would shift a caption by a tenth (13.0504 would read 13.0). The
    // rounding also absorbs the cancellation that leaves equal values a tiny
    // negative sum.
    const double r = app::RoundHalfEvenTo(squares - sum * sum / n, 3);
    if (values.size() > 1 && r >= 0) s.deviation = std::sqrt(r / (n - 1));
    return s;
}

QString SummaryText(const std::optional<double>& value, const QString& decimalSeparator) {
    if (!value) return {};
    return app::FixedText(*value, 1, decimalSeparator);
}

}  // namespace statistics
