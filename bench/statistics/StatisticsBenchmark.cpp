// Times the statistics view over a file of 100,000 measures: for each quantity
// the view's query, histogram and summary, from the pick in the plot list to
// the drawn window, beside the same query run on the same open connection,
// its values bound and every row stepped through (the floor, measured in the
// same run). Aim: under 1 s each. The
// narrowest filter (a group, a sex and a race) is timed too.
// Usage: bench_statistics [measures] [folder] (default 100000 measures in a
// temporary folder; a bench.mdb already in the folder is used as it is).

#include "bench/PracticeFile.h"
#include "core/AppContext.h"
#include "statistics/Statistics.h"
#include "statistics/windows/frmViewStatistics.h"

#include <QApplication>
#include <QComboBox>
#include <cstdio>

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

    // The floor: the view's own query on the view's open connection.
    auto floor = [&](statistics::Quantity q, const statistics::Filter& f) {
        return 1000 * bench::fastestOf(3, [&] {
            return bench::querySeconds(db, statistics::QuerySql(q, f), boundValues(f));
        });
    };
    for (int q = 4; q >= 0; --q) {
        const auto quantity = static_cast<statistics::Quantity>(q);
        const double ms = bench::fastestOf(3, [&] { return bench::millisecondsWithEvents([&] { pick(view, "cboGraph", q); }); });
        report(QString::fromLatin1(QuantityNames[q]) + QStringLiteral(", all groups"),
               static_cast<int>(view.quantityValues().size()), ms, floor(quantity, {}));
    }
    // The narrowest form: the first group of the list, male, the second race.
    pick(view, "cboGroups", 1);
    pick(view, "cboSex", 1);
    const double narrow = bench::millisecondsWithEvents([&] { pick(view, "cboRaces", 2); });
    statistics::Filter filter;
    filter.groupId = view.findChild<QComboBox*>(QStringLiteral("cboGroups"))->currentData().toInt();
    filter.sex = view.findChild<QComboBox*>(QStringLiteral("cboSex"))->currentData().toInt();
    filter.raceId = view.findChild<QComboBox*>(QStringLiteral("cboRaces"))->currentData().toInt();
    report(QStringLiteral("IOPg, a group, a sex, a race"), static_cast<int>(view.quantityValues().size()), narrow,
           floor(statistics::Quantity::IOPg, filter));
    bench::printPeakMemory();
    return 0;
}
