// Times the statistics view over a file of 100,000 measures: for each quantity
// the view's query, histogram and summary, from the pick in the plot list to
// the drawn window, beside the same query run on the same open connection,
// its values bound and every row stepped through (the floor, measured in the
// same run). Aim: under 1 s each. The
// narrowest filter (a group, a sex and a race) is timed too. The floor and the
// view alternate, round by round, so a busier spell of the machine meets both
// alike, and the values the view then holds must be the query's own, as many
// and the same (in any order).
// Usage: bench_statistics [measures] [folder] (default 100000 measures in a
// temporary folder; a bench.mdb already in the folder is used as it is).

#include "bench/PracticeFile.h"
#include "core/AppContext.h"
#include "statistics/Statistics.h"
#include "statistics/windows/frmViewStatistics.h"

#include <QApplication>
#include <QComboBox>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const char* const QuantityNames[5] = {"IOPg", "IOPcc", "CH", "CRF", "WS"};

// The values the view binds to its query, in its order.
QVariantList boundValues(const statistics::Filter& filter) {
    QVariantList values;
    if (filter.sex) values << *filter.sex;
    if (filter.raceId) values << *filter.raceId;
    if (filter.groupId != 0) values << filter.groupId;
    return values;
}

// Picks an item of one of the view's lists as a click would.
void pick(statistics::frmViewStatistics& view, const char* list, int index) {
    auto* box = view.findChild<QComboBox*>(QString::fromLatin1(list));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

void report(const QString& what, int values, double ms, double floorMs) {
    std::printf("%-30s %7d values %8.1f ms, query floor %8.1f ms, ratio %5.2f (aim < 1000 ms)%s\n", qPrintable(what),
                values, ms, floorMs, ms / floorMs, ms < 1000 ? "" : "  MISSED");
}

// The values of the query's rows, sorted; the empty ones are left out, as the view leaves them.
std::vector<double> queryValues(db::Database& db, const QString& sql, const QVariantList& values) {
    db::Statement st(db, sql);
    st.bindAll(values);
    std::vector<double> read;
    while (st.next())
        if (!st.isNull(0)) read.push_back(st.value(0).toDouble());
    std::sort(read.begin(), read.end());
    return read;
}

// One figure: the floor, the view's own query on the view's open connection,
// and the view's work (prepare untimed, then work timed) alternate for three
// rounds, the fastest of each reported; the view must then hold the query's values.
void measure(statistics::frmViewStatistics& view, db::Database& db, const QString& what, statistics::Quantity quantity,
             const statistics::Filter& filter, const std::function<void()>& prepare,
             const std::function<void()>& work) {
    const QString sql = statistics::QuerySql(quantity, filter);
    double floorMs = 1e300, ms = 1e300;
    for (int round = 0; round < 3; ++round) {
        floorMs = std::min(floorMs, 1000 * bench::querySeconds(db, sql, boundValues(filter)));
        prepare();
        ms = std::min(ms, bench::millisecondsWithEvents(work));
    }
    const std::vector<double> expected = queryValues(db, sql, boundValues(filter));
    std::vector<double> shown = view.quantityValues();
    std::sort(shown.begin(), shown.end());
    bench::check(!expected.empty(), what + QStringLiteral(": the query found no values to show"));
    bench::checkEqual(shown.size(), expected.size(), what + QStringLiteral(": values the view holds"));
    bench::check(shown == expected, what + QStringLiteral(": the view holds other values than the query gives"));
    report(what, static_cast<int>(shown.size()), ms, floorMs);
}

}  // namespace

int main(int argc, char** argv) {
    bench::drawOffscreenUnlessChosen();
    QApplication application(argc, argv);
    const auto [args, path, patient] = bench::startPracticeRun(argc, argv);
    if (patient == 0) return 1;
    db::Database db;
    if (db.open(path, db::OpenMode::Exclusive, QString()) != 0) return 1;

    const QTemporaryDir preferences;  // a group picked in an earlier run would narrow this one
    app::AppContext context;
    context.UserDataFolder = preferences.path();
    statistics::frmViewStatistics view(db, context);
    view.load();
    view.resize(1000, 700);
    const double first = bench::millisecondsWithEvents([&] { view.show(); });
    std::printf("%d measures in the file; first activation (IOPg, all groups, the first read of the file "
                "in this process): %.1f ms\n",
                args.measures, first);

    for (int q = 4; q >= 0; --q)
        measure(view, db, QString::fromLatin1(QuantityNames[q]) + QStringLiteral(", all groups"),
                static_cast<statistics::Quantity>(q), {}, [] {}, [&] { pick(view, "cboGraph", q); });
    // The narrowest form: the first group of the list, male, the second race.
    pick(view, "cboGroups", 1);
    pick(view, "cboSex", 1);
    const auto chosen = [&](const char* list, int index) {
        return view.findChild<QComboBox*>(QString::fromLatin1(list))->itemData(index).toInt();
    };
    statistics::Filter filter;
    filter.groupId = chosen("cboGroups", 1);
    filter.sex = chosen("cboSex", 1);
    filter.raceId = chosen("cboRaces", 2);
    measure(view, db, QStringLiteral("IOPg, a group, a sex, a race"), statistics::Quantity::IOPg, filter,
            [&] { pick(view, "cboRaces", 0); }, [&] { pick(view, "cboRaces", 2); });
    bench::printPeakMemory();
    return 0;
}
