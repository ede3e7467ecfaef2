// Times the review window offscreen on a patient with 2,000 measures in a file
// of 100,000 (real SQLite file), each figure beside a floor measured in the
// same run:
// - Open: from the command to the window shown with its filled list and the
//   first view drawn (LoadMeasurements and the waveform view), after a review
//   of another patient was open; target under 300 ms, and for the first Open
//   under 300 ms of process time (what the program itself spends, without
//   its waits for the disk). Floor: the list's
//   query run in this process on an open connection, every row stepped and
//   its columns read: for the first Open on a connection just opened and
//   used for another patient the same way (its cache as cold as the
//   program's), for the fastest Open on the program's connection afterwards.
// - The first redraw of each view: Overlay, Sequential, and the History page
//   with all 2,000 measures checked; target under 300 ms for the load plus the
//   first shown view.
// - The History read-out: one pointer move over a marker with 2,000 measures
//   checked (hit test, the panel's labels and small curve, the session
//   averages and colours, the list's row made current; the measure as the
//   History page's redraw read it); target under 16 ms at the 95th
//   percentile. Floor: reading the measure's row in this process.
// Each figure is the fastest of three rounds (open, the views, the History
// page, 200 pointer moves); the read-out comes from the round whose moves
// were quickest on the whole, with its median, 95th percentile and slowest.
// Each round checks its answers: the list holds every measure of the patient,
// the first view shows one, the History page checks and marks them all, and
// each pointer move shows a read-out whose row (made current in the list) is
// a measure marked under the pointer.
// The peak memory is the process's own high-water mark, target under 100 MB
// (at a million measures the patient has 20,000, all checked on the History
// page); a file made in this run is timed by a process of its own, so the
// filling does not count.
// Usage: bench_review [measures] [folder] (default 100000 measures in a
// temporary folder; a bench.mdb already in the folder is used as it is).

#include "bench/BenchSupport.h"
#include "bench/PracticeFile.h"
#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "core/Prompts.h"
#include "review/MeasureStore.h"
#include "review/windows/MeasureList.h"
#include "review/windows/frmViewMeasurements.h"
#include "widgets/Navigator.h"
#include "widgets/StatusDisplay.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// What the list of the review window asks the file for.
const char* const kListRows = "SELECT MeasureID, MeasureDate, MeasureNumber, Eye, BestWeighted FROM Measures "
                              "WHERE PatientID = ? ORDER BY MeasureDate ASC, Eye DESC, MeasureNumber ASC";

// Milliseconds the list's query takes on an open connection: every row
// stepped and its columns read as the file holds them.
double listQueryMilliseconds(db::Database& db, qint64 patient) {
    QElapsedTimer timer;
    timer.start();
    db::Statement st(db, QString::fromLatin1(kListRows));
    st.bind(1, patient);
    qsizetype bytes = 0;
    while (st.next())
        for (int c = 0; c < 5; ++c) bytes += st.bytes(c).size();
    const double ms = timer.nsecsElapsed() / 1e6;
    return bytes > 0 ? ms : -1;
}

// The floor of the first Open: the list's query on a connection opened and
// used for another patient's list first, as the program's is before its
// first Open, then closed again so the program can open the file alone.
double coldListQueryMilliseconds(const QString& path, qint64 patient) {
    db::Database db;
    if (db.open(path, db::OpenMode::Exclusive, QString()) != 0) return -1;
    listQueryMilliseconds(db, patient + 1);
    return listQueryMilliseconds(db, patient);
}

// The main window's roads, as far as the review window takes them while it is timed.
struct BenchNavigator : widgets::Navigator {
    int choosePatient(widgets::PatientListMode) override { return 0; }
    void openMeasuringPanel(int) override {}
    void openReview(int, const QDateTime&) override {}
    void closeAllChildWindows() override {}
    void enableMainMenu(bool) override {}
};

// The main window's status bar is hidden and no message window shows while
// the review window is timed.
struct BenchStatus : widgets::StatusDisplay {
    void SetStatusText(const QString&, int) override {}
    void ShowStatusMessage(const QString&) override {}
    void HideStatusMessage() override {}
    void ShowProgressMessage(const QString&) override {}
    void HideProgressMessage() override {}
};

// The plot list of a practice's settings: the four results against time.
bool writeSettings(const QString& folder) {
    QFile settings(folder + QStringLiteral("/Settings.ini"));
    if (!settings.open(QIODevice::WriteOnly)) return false;
    settings.write("[PlotOptions]\r\n000=IOPg\r\n001=IOPcc\r\n002=CH\r\n003=CRF\r\n"
                   "[IOPg]\r\nReadOnly=1\r\nX=TIME\r\nY=IOPG\r\n[IOPcc]\r\nReadOnly=1\r\nX=TIME\r\nY=IOPCC\r\n"
                   "[CH]\r\nReadOnly=1\r\nX=TIME\r\nY=CH\r\n[CRF]\r\nReadOnly=1\r\nX=TIME\r\nY=CRF\r\n");
    return true;
}

class Bench {
public:
    Bench(db::Database& db, app::AppContext& context) : db_(db), context_(context) {
        area_ = new QMdiArea;
        main_.setCentralWidget(area_);
        main_.resize(1280, 900);
        main_.show();
        QApplication::processEvents();
    }

    // What the main window's Open does once the patient is chosen.
    frmViewMeasurements* open(qint64 patient) {
        auto* review = new frmViewMeasurements(db_, context_, app::prompts(), forms_, navigator_, status_);
        review->setAttribute(Qt::WA_DeleteOnClose);
        review->load();
        if (!review->LoadMeasurements(static_cast<int>(patient))) return nullptr;
        QMdiSubWindow* sub = area_->addSubWindow(review, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->showMaximized();
        return review;
    }
    void closeAll() {
        area_->closeAllSubWindows();
        QApplication::processEvents();
    }

private:
    db::Database& db_;
    app::AppContext& context_;
    app::FormRegistry forms_;
    BenchNavigator navigator_;
    BenchStatus status_;
    QMainWindow main_;
    QMdiArea* area_ = nullptr;
};

// Milliseconds of processor time the whole process has spent so far.
double processMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void report(const char* what, double ms, double floorMs, double target) {
    std::printf("%-48s %8.1f ms  ratio %6.1f  (target < %.0f ms)%s\n", what, ms, ms / floorMs, target,
                ms < target ? "" : "  MISSED");
}

// After a pointer move to `at`: the read-out is shown, and the row it made
// current in the list is a checked measure whose marker lies under the pointer.
void checkReadOut(frmViewMeasurements& review, const QPointF& at) {
    bench::check(review.HoverShown(), QStringLiteral("a pointer move onto a marker showed no read-out"));
    const int row = review.findChild<MeasureList*>(QStringLiteral("lvwMeasurements"))->currentRow();
    bench::check(row >= 0, QStringLiteral("the read-out made no row of the list current"));
    const std::int32_t pointed = review.model().rows[static_cast<size_t>(row)].MeasureID;
    const auto& checked = review.model().CheckedMeasures;
    const auto& markers = review.MarkerPositions();
    bool under = false;
    for (size_t i = 0; i < checked.size() && i < markers.size(); ++i)
        if (checked[i].MeasureID == pointed)
            under = under || std::hypot(markers[i].X - at.x(), markers[i].Y - at.y()) < 4;
    bench::check(under, QStringLiteral("the read-out's row, measure %1, has no marker under the pointer").arg(pointed));
}

// One pointer move over each of `count` markers spread over the graph: the
// time of each move in milliseconds, in order.
std::vector<double> pointerMoves(frmViewMeasurements& review, QWidget& picture, int count) {
    const auto& markers = review.MarkerPositions();
    std::vector<double> times;
    for (int n = 0; n < count && !markers.empty(); ++n) {
        const auto& marker = markers[static_cast<size_t>(n) * markers.size() / static_cast<size_t>(count)];
        const QPointF at(marker.X, marker.Y);
        times.push_back(bench::millisecondsWithEvents([&] {
            QMouseEvent move(QEvent::MouseMove, at, picture.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(&picture, &move);
        }));
        checkReadOut(review, at);
    }
    bench::checkEqual(times.size(), count, QStringLiteral("pointer moves over markers"));
    return times;
}

// The figures of one round: the review opened, each view shown once, the
// pointer moved over the trend graph.
struct Round {
    double open = 0, openProcess = 0, overlay = 0, sequential = 0, history = 0;
    std::vector<double> moves;  // sorted
    int rows = 0, checked = 0;
};

// measures: the patient's in the file.
Round oneRound(Bench& bench, qint64 patient, qint64 measures) {
    Round r;
    frmViewMeasurements* review = nullptr;
    const double processBefore = processMilliseconds();
    r.open = bench::millisecondsWithEvents([&] { review = bench.open(patient); });
    r.openProcess = processMilliseconds() - processBefore;
    bench::check(review != nullptr, QStringLiteral("the review window did not open on the patient"));
    r.rows = static_cast<int>(review->model().rows.size());
    bench::checkEqual(r.rows, measures, QStringLiteral("rows of the review window's list, of the patient's measures"));
    bench::check(review->WaveformMeasureID() > 0, QStringLiteral("the opened review window shows no measure"));
    auto view = [&](int index) {
        auto* option = review->findChild<QRadioButton*>(QStringLiteral("opSignalAnalysis(%1)").arg(index));
        return bench::millisecondsWithEvents([&] { option->click(); });
    };
    r.overlay = view(1);
    r.sequential = view(2);
    view(0);
    auto* tabs = review->findChild<QTabWidget*>(QStringLiteral("tbsGraph"));
    r.history = bench::millisecondsWithEvents([&] { tabs->setCurrentIndex(1); });
    r.checked = review->model().checkedCount();
    bench::checkEqual(r.checked, r.rows, QStringLiteral("measures checked on the History page"));
    bench::checkEqual(review->MarkerPositions().size(), r.checked, QStringLiteral("markers on the History page"));
    r.moves = pointerMoves(*review, *review->findChild<QWidget*>(QStringLiteral("picHistory")), 200);
    std::sort(r.moves.begin(), r.moves.end());
    bench.closeAll();
    return r;
}

double percentile(const std::vector<double>& sorted, double p) {
    return sorted.empty() ? -1 : sorted[static_cast<size_t>(p * static_cast<double>(sorted.size() - 1))];
}

double mean(const std::vector<double>& values) {
    double total = 0;
    for (double v : values) total += v;
    return values.empty() ? -1 : total / static_cast<double>(values.size());
}

}  // namespace

int main(int argc, char** argv) {
    bench::drawOffscreenUnlessChosen();
    QApplication application(argc, argv);
    const bool madeNow = argc <= 2 || !QFileInfo::exists(QString::fromLocal8Bit(argv[2]) + QStringLiteral("/bench.mdb"));
    const auto [args, path, patient] = bench::startPracticeRun(argc, argv);
    if (patient == 0 || !writeSettings(args.folder)) return 1;
    if (madeNow) return bench::runAgainOnTheFilledFile(args);

    const double coldFloor = coldListQueryMilliseconds(path, patient);

    db::Database db;
    if (db.open(path, db::OpenMode::Exclusive, QString()) != 0) return 1;
    app::AppContext context;
    context.SharedDataFolder = args.folder + QLatin1Char('/');
    context.UserDataFolder = args.folder + QLatin1Char('/');
    context.bNoPachymeter = true;
    Bench bench(db, context);

    // The program has drawn windows before its first Open (fonts, styles):
    // a review of another patient, with a few measures, comes first.
    bench.open(patient + 1);
    bench.closeAll();
    const qint64 measures =
        bench::countOf(db, QStringLiteral("SELECT COUNT(*) FROM Measures WHERE PatientID = ?"), {patient});
    bench::check(measures > 0, QStringLiteral("the patient has no measures in the file"));
    std::vector<Round> rounds;
    for (int i = 0; i < 3; ++i) rounds.push_back(oneRound(bench, patient, measures));
    auto fastest = [&](double Round::*figure) {
        double best = 1e300;
        for (const Round& r : rounds) best = std::min(best, r.*figure);
        return best;
    };
    const Round& calmest = *std::min_element(rounds.begin(), rounds.end(), [](const Round& a, const Round& b) {
        return mean(a.moves) < mean(b.moves);
    });
    db::Statement anyRow(db, QStringLiteral("SELECT MeasureID FROM Measures WHERE PatientID = ? LIMIT 1 OFFSET 1000"));
    anyRow.bind(1, patient);
    const std::int32_t measure = anyRow.next() ? anyRow.value(0).toInt() : 0;
    const double floor = bench::fastestOf(5, [&] { return listQueryMilliseconds(db, patient); });
    const double rowFloor = bench::fastestOf(20, [&] {
        QElapsedTimer timer;
        timer.start();
        (void)review::ReadMeasure(db, measure);
        return timer.nsecsElapsed() / 1e6;
    });

    std::printf("%d measures in the file, %d of the patient's on the list, %d checked on the History page\n",
                args.measures, calmest.rows, calmest.checked);
    std::printf("each figure the fastest of %zu rounds; the read-out from the calmest round\n", rounds.size());
    std::printf("the list's query: %s\n", kListRows);
    std::printf("floor, the list's query on a fresh connection:   %8.1f ms\n", coldFloor);
    report("Open to the shown list and waveform, first", rounds[0].open, coldFloor, 300);
    std::printf("%-48s %8.1f ms  (target < 300 ms)%s\n", "  its process time", rounds[0].openProcess,
                rounds[0].openProcess < 300 ? "" : "  MISSED");
    std::printf("floor, the list's query on the open connection:  %8.1f ms\n", floor);
    report("Open to the shown list and waveform", fastest(&Round::open), floor, 300);
    report("first redraw of the Overlay view", fastest(&Round::overlay), floor, 300);
    report("first redraw of the Sequential view", fastest(&Round::sequential), floor, 300);
    report("first redraw of the History page (all checked)", fastest(&Round::history), floor, 300);
    std::printf("floor, one measure's row read in this process:   %8.3f ms\n", rowFloor);
    report("History read-out, one pointer move (mean of 200)", mean(calmest.moves), rowFloor, 16);
    report("History read-out, median pointer move", percentile(calmest.moves, 0.5), rowFloor, 16);
    report("History read-out, 95th percentile", percentile(calmest.moves, 0.95), rowFloor, 16);
    report("History read-out, slowest pointer move", calmest.moves.back(), rowFloor, 16);
    bench::printPeakMemory(100);
    return 0;
}
