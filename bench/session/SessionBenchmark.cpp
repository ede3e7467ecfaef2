// Times a measuring session's work offscreen: one reading from its 1200-byte
// record to a shown signal window with its list row (target under 50 ms), a
// redraw of the curves at 1280 x 800 (under 15 ms), ReadAir of one stored
// measure and SaveSession of 8 readings committed to disk, both in a file of
// 100,000 measures (under 20 ms and 250 ms).
// Every step is checked: each reading's window holds the reading's known
// results, the redrawn picture holds curves, ReadAir reads the stored results
// back, and every SaveSession adds the session's 8 rows.
// Usage: bench_session [measures in the file]

#include "bench/BenchSupport.h"
#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "core/Prompts.h"
#include "database/Schema.h"
#include "database/engine/Database.h"
#include "database/engine/Transaction.h"
#include "instrument/RawMeasureRecord.h"
#include "instrument/session/MeasuringSession.h"
#include "instrument/session/Reading.h"
#include "instrument/session/SessionSaving.h"
#include "instrument/session/windows/frmViewSignal.h"
#include "tests/analysis/SyntheticReading.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// The results of the reference reading, computed once, independently.
constexpr float kIOPg = 17.115692138671875f, kIOPcc = 15.45975112915039f, kCH = 9.941252708435059f,
                kCRF = 10.034256935119629f, kWS = 6.3659f;

void checkResults(const session::Reading& r, const QString& where) {
    bench::checkEqual(r.IOPg, kIOPg, where + QStringLiteral(": IOPg"));
    bench::checkEqual(r.IOPCC, kIOPcc, where + QStringLiteral(": IOPcc"));
    bench::checkEqual(r.CH, kCH, where + QStringLiteral(": CH"));
    bench::checkEqual(r.CRF, kCRF, where + QStringLiteral(": CRF"));
    bench::checkEqual(r.WS, kWS, where + QStringLiteral(": WS"));
}

// A drawn picture holds curves: at least a picture's width of pixels away
// from its most common colour (the background, or what was there before).
void checkDrawn(const QImage& picture) {
    std::map<QRgb, qint64> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) ++colours[picture.pixel(x, y)];
    qint64 most = 0;
    for (const auto& [colour, count] : colours) most = std::max(most, count);
    bench::check(qint64(picture.width()) * picture.height() - most >= picture.width(),
                 QStringLiteral("the redrawn picture holds no curves"));
}

QByteArray recordMessage() {
    const auto reading = testing_support::syntheticReading();
    const analysis::Calibration& c = reading.calibration;
    QByteArray text = "VT1234567,3.02.1,";
    for (double v : {c.m_K6, c.b_K6, c.m_K7, c.b_K7, c.iop_cc_coef, c.crf_coef, c.m_ABC, c.b_ABC, c.m_ABC_Out,
                     c.b_ABC_Out, c.b_PP})
        text += QByteArray::number(v, 'g', 17) + ',';
    text += "R,";
    for (size_t k = 0; k < analysis::kSampleCount; ++k) {
        const int p = reading.pressure[k], a = reading.applanation[k];
        text += char(p >> 2);
        text += char(((p & 3) << 6) | (a >> 8));
        text += char(a & 0xff);
    }
    return text;
}

// The mean time of a step in milliseconds over n runs.
double meanMs(int n, const std::function<void()>& step) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < n; ++i) step();
    return clock.nsecsElapsed() / 1e6 / n;
}

session::Reading processed(const QByteArray& message) {
    instrument::RawMeasureRecord record;
    instrument::RawMeasureRecord::decode(message, record);
    session::Reading r;
    r.setFromRecord(record);
    session::ProcessSignal(r, app::prompts(), record.samples.applanation, record.samples.pressure);
    return r;
}

void fill(db::Database& db, const session::Reading& model, int measures) {
    db::Transaction tx(db);
    db.Execute(QStringLiteral("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (1, 'Bench, Mark', 1, 1)"));
    session::Reading r = model;
    r.PatientID = static_cast<int>(db.lastInsertId());
    for (int i = 0; i < measures; ++i) {
        r.SessionDate = QDateTime(QDate(2020, 1, 1), QTime(9, 0)).addSecs(60LL * (i / 8));
        r.MeasureNumber = i % 4 + 1;
        r.Eye = i % 8 < 4 ? QStringLiteral("R") : QStringLiteral("L");
        session::SaveMeasure(db, r);
    }
    tx.commit();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int measures = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const QString path = bench::scratchFolder() + QStringLiteral("/bench.mdb");
    db::CreateNewDatabase(path);
    db::Database db;
    bench::checkEqual(db.open(path, db::OpenMode::Exclusive, QString()), 0, QStringLiteral("opening the new file"));
    app::AppContext context;
    app::FormRegistry forms;
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1600, 1000);
    main.show();
    auto* list = new QTreeWidget(&main);

    const QByteArray message = recordMessage();
    const double reading = meanMs(50, [&] {
        instrument::RawMeasureRecord record;
        instrument::RawMeasureRecord::decode(message, record);
        auto* w = new frmViewSignal(db, app::prompts(), context, forms);
        area->addSubWindow(w);
        w->measure().setFromRecord(record);
        w->ProcessSignal(record.samples.applanation, record.samples.pressure);
        checkResults(w->measure(), QStringLiteral("the reading's window"));
        w->resize(640, 400);
        w->show();
        auto* row = new QTreeWidgetItem(list);
        row->setText(0, QString::number(w->measure().IOPCC, 'f', 1));
        QCoreApplication::processEvents();
        w->unload();
    });
    std::printf("one reading to a shown window and row: %.2f ms (target 50)\n", reading);

    auto* big = new frmViewSignal(db, app::prompts(), context, forms);
    area->addSubWindow(big);
    *big->reading() = processed(message);
    big->show();
    big->resize(1280, 800 + (big->height() - big->widget()->height()));
    QCoreApplication::processEvents();
    QImage& picture = big->findChild<SignalPicture*>(QStringLiteral("picGraph"))->picture;
    picture.fill(Qt::magenta);  // what a redraw that draws nothing would leave
    const double redraw = meanMs(50, [&] { big->redraw(); });
    checkDrawn(picture);
    std::printf("view 0 redrawn at 1280 x 800: %.2f ms (target 15)\n", redraw);

    QElapsedTimer clock;
    clock.start();
    fill(db, processed(message), measures);
    std::printf("(%d measures written in %.1f s)\n", measures, clock.elapsed() / 1000.0);
    const auto storedRows = [&] { return bench::countOf(db, QStringLiteral("SELECT COUNT(*) FROM Measures")); };
    bench::checkEqual(storedRows(), measures, QStringLiteral("measures stored in the file"));
    *big->reading() = session::Reading();  // so the results checked are those ReadAir read
    bool read = true;
    const double readAir = meanMs(50, [&] { read = big->ReadAir(std::max(1, measures / 2)) && read; });
    bench::check(read, QStringLiteral("ReadAir did not read the stored measure"));
    checkResults(big->measure(), QStringLiteral("the measure ReadAir read"));
    std::printf("ReadAir of one stored measure: %.2f ms (target 20)\n", readAir);

    session::MeasuringSession s;
    for (int i = 1; i <= 8; ++i) {
        auto r = std::make_shared<session::Reading>(processed(message));
        r->Tag = i;
        r->Eye = i <= 4 ? QStringLiteral("R") : QStringLiteral("L");
        s.add(r);
    }
    db.Execute(QStringLiteral("PRAGMA synchronous = FULL"));
    int saveError = 0;
    const double save = meanMs(5, [&] { saveError = saveError ? saveError : session::SaveSession(db, s, 1).error; });
    bench::checkEqual(saveError, 0, QStringLiteral("SaveSession's error number"));
    bench::checkEqual(storedRows(), measures + 5 * 8, QStringLiteral("measures stored after five sessions of 8"));
    std::printf("SaveSession of 8 readings, committed: %.2f ms (target 250)\n", save);
    bench::printPeakMemory();
    return 0;
}
