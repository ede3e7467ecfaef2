// Fills a database with realistic measures and times RecalculateBestMeasures on
// it: the longest step of an upgrade. Usage: bench_database [measures] [folder]
// (default 100000 measures in a temporary folder; a bench.mdb already in the
// given folder is used again as it is). Target: under 10 s on one core with the
// process under 200 MB.

#include "database/BestMeasures.h"
#include "database/engine/Database.h"
#include "database/Schema.h"
#include "database/engine/Statement.h"
#include "database/engine/Transaction.h"
#include "database/engine/Values.h"
#include "tests/analysis/SyntheticReading.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {
QString sampleList(const std::array<std::int16_t, analysis::kSampleCount>& samples, QRandomGenerator& noise) {
    QStringList parts;
    parts.reserve(static_cast<int>(samples.size()));
    for (std::int16_t v : samples) {
        const int value = v + static_cast<int>(noise.bounded(5)) - 2;
        parts << (value >= 0 ? QStringLiteral(" %1").arg(value) : QString::number(value));
    }
    return parts.join(QLatin1Char(','));
}

void fill(db::Database& db, int measures) {
    QRandomGenerator noise(20240305);
    db::Transaction tx(db);
    db.Execute(QStringLiteral("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (2, 'Bench, Mark', 1, 1)"));
    const qint64 patient = db.lastInsertId();
    db::Statement insert(db, QStringLiteral(
        "INSERT INTO Measures (MeasureNumber, MeasureDate, SessionDate, PatientID, Eye, VTNSerialNumber, VTNSoftware, "
        "PCSoftware, IOPG, QualityIndex, Pressure, Applanation) VALUES (?, ?, ?, ?, ?, 'A1234', '2.3', '5.02', ?, 0, ?, ?)"));
    const QDateTime start(QDate(2015, 1, 5), QTime(9, 0, 0));
    for (int i = 0; i < measures; ++i) {
        const auto reading = testing_support::syntheticReading(i % 6);
        const QDateTime session = start.addSecs(600LL * (i / 8));  // sessions of four measures per eye
        insert.reset();
        insert.bindAll({i % 4 + 1, session.addSecs(i % 8), session, patient, (i / 4) % 2 ? "L" : "R",
                        db::Single(14 + (i % 10)), sampleList(reading.pressure, noise),
                        sampleList(reading.applanation, noise)});
        if (insert.run() != 0) {
            std::fprintf(stderr, "insert failed: %s\n", qPrintable(insert.errorText()));
            return;
        }
    }
    tx.commit();
}

long maxResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int measures = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir temporary;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    const QString path = folder + QStringLiteral("/bench.mdb");
    const bool reuse = QFileInfo::exists(path);
    if (!reuse) db::CreateNewDatabase(path);
    db::Database db;
    if (db.open(path, true, false, QString()) != 0) return 1;
    QElapsedTimer timer;
    timer.start();
    if (!reuse) fill(db, measures);
    std::printf("%s %d measures in %.1f s (file %.0f MB)\n", reuse ? "reused" : "filled", measures,
                timer.elapsed() / 1000.0, QFileInfo(path).size() / 1048576.0);
    timer.restart();
    db::RecalculateBestMeasures(db);
    std::printf("RecalculateBestMeasures: %.2f s, peak memory %ld MB\n", timer.elapsed() / 1000.0, maxResidentMegabytes());
    db::Statement best(db, QStringLiteral("SELECT count(*) FROM Measures WHERE BestWeighted = -1"));
    if (best.next()) std::printf("best rows: %d\n", best.value(0).toInt());
    return 0;
}
