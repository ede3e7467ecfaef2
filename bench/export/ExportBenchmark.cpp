// Times the export of every stored measure with every patient and measure
// field ticked ("All" values) against its floor measured in the same run: the
// sqlite3 shell running the export's own queries (the patient's cells, its
// measures, for each patient in the same order) on the same file, its rows as
// CSV into a file. Usage: bench_export [measures] [folder] (default 100000 measures of
// 1000 patients in a temporary folder; a bench.mdb already in the given folder
// is used as it is). Target: within 2 times the floor. The floor and the
// export alternate, round by round, so a busier spell of the machine meets
// both alike. Each round's export is checked cell by cell against the rows
// the shell wrote in that round (ExportAnswer.h): a line for every measure of
// the file, in the shell's order, each cell holding the stored value.

#include "bench/BenchSupport.h"
#include "bench/export/ExportAnswer.h"
#include "core/LocaleFormats.h"
#include "database/Schema.h"
#include "database/engine/Database.h"
#include "database/engine/Statement.h"
#include "database/engine/Transaction.h"
#include "database/engine/Values.h"
#include "export/ExportFile.h"
#include "export/ExportRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int MeasuresPerPatient = 100;

QString parameterText(int i) {
    QStringList items;
    for (int p = 0; p < 37; ++p) items << QString::number((i % 97) * 0.013 + p * 1.25, 'f', 3);
    return items.join(QLatin1Char(','));
}

bool fill(db::Database& db, int measures) {
    db::FillDefaultValues(db);  // the groups and races a new file starts with
    QRandomGenerator noise(20240305);
    db::Transaction tx(db);
    const int patients = std::max(1, measures / MeasuresPerPatient);
    const bool patientsFilled = bench::insertRows(
        db, QStringLiteral("INSERT INTO Patients (GroupID, Name, ID, RaceID, BirthDate, Sex, Location, PF1, PF2) "
                           "VALUES (2, ?, ?, ?, '1965-03-04 00:00:00', ?, 'North, Clinic', 'field one', '')"),
        patients, [](int p) -> QVariantList {
            return {QStringLiteral("Patient%1, Mark").arg(p, 5, 10, QLatin1Char('0')), p + 1, p % 5 + 1, p % 2 ? -1 : 0};
        });
    if (!patientsFilled) return false;
    const QDateTime start(QDate(2015, 1, 5), QTime(9, 0, 0));
    const QString indexes = parameterText(0);
    const bool filled = bench::insertRows(db, QStringLiteral(
        "INSERT INTO Measures (MeasureNumber, MeasureDate, SessionDate, PatientID, Eye, VTNSerialNumber, VTNSoftware, "
        "PCSoftware, IOPG, IOPCC, CRF, CH, CCTAvg, TearFilmValue, QualityIndex, BestWeighted, Pressure, Applanation, "
        "Meds, Conditions, Notes1, Notes2, Notes3, m_K6, b_K6, m_K7, b_K7, iop_cc_coef, crf_coef, m_ABC, b_ABC, "
        "m_ABC_Out, b_ABC_Out, b_PP, Indexes, IA_IOPCC, IA_IOPG, IA_CH, IA_CRF, IA_WS, SA_IOPCC, SA_IOPG, SA_CH, "
        "SA_CRF, SA_WS) VALUES (?, ?, ?, ?, ?, 'A1234', '2.3', '5.02', ?, ?, ?, ?, 540, 1.5, ?, ?, ?, ?, "
        "'drops', 'none', 'seen \"twice\", fine', '', '', 1.1, 2.2, 3.3, 4.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.25, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        measures, [&](int i) -> QVariantList {
            const auto reading = testing_support::syntheticReading(i % 6);
            const QDateTime session = start.addSecs(600LL * (i / 8));  // four measures per eye
            const bool best = i % 4 == 0;
            const double avg = best ? 15.123456 : 0;
            return {i % 4 + 1, session.addSecs(i % 8), session, i / MeasuresPerPatient + 1, (i / 4) % 2 ? "L" : "R",
                    db::Single(14 + (i % 10) * 0.37), db::Single(15.26), db::Single(9.87), db::Single(10.333333),
                    7.5 + (i % 5) * 0.1, best, bench::noisySampleList(reading.pressure, noise),
                    bench::noisySampleList(reading.applanation, noise), indexes, db::Single(avg), db::Single(avg),
                    db::Single(avg), db::Single(avg), db::Single(avg), db::Single(avg), db::Single(avg),
                    db::Single(avg), db::Single(avg), db::Single(avg)};
        });
    return filled && tx.commit() == 0;
}

QStringList keysOf(const std::vector<exporting::FieldItem>& items) {
    QStringList keys;
    for (const auto& item : items) keys << QString::fromLatin1(item.key);
    return keys;
}

// The export as the wizard runs it: every listed patient ticked in name order.
// written: the file it wrote; size and rows: its size and the measure lines counted.
double exportSeconds(const QString& path, const QString& folder, exporting::TemporaryExport& written, qint64& size,
                     int& rows) {
    db::Database db;
    if (db.open(path, db::OpenMode::Exclusive, QString()) != 0) return -1;
    exporting::ExportRequest request;
    request.choice = {keysOf(exporting::PatientFieldItems()), keysOf(exporting::MeasureFieldItems()), false};
    request.tempFolder = folder;
    QElapsedTimer timer;
    timer.start();
    {
        db::Statement patients(db, QStringLiteral("SELECT PatientID FROM Patients ORDER BY Name"));
        while (patients.next()) request.tickedPatients.push_back(patients.value(0).toInt());
    }
    exporting::ExportProgress progress;
    written = exporting::WriteTemporaryExport(db, request, {QStringLiteral(","), QStringLiteral(".")}, &progress);
    const double seconds = timer.nsecsElapsed() / 1e9;
    size = written.result.size;
    rows = progress.rows;
    return written.result.outcome == exporting::ExportOutcome::Exported ? seconds : -1;
}

// The export's own queries for every patient it ticks (in the same order), the
// key written in, as one script for the shell.
QString exportQueriesScript(const QString& path) {
    db::Database db;
    if (db.open(path, db::OpenMode::Exclusive, QString()) != 0) return {};
    QString script;
    db::Statement patients(db, QStringLiteral("SELECT PatientID FROM Patients ORDER BY Name"));
    while (patients.next()) {
        const QString id = QString::number(patients.value(0).toInt());
        for (const QString& sql : {exporting::PatientCellsSql(), exporting::MeasureRowsSql(false)})
            script += QString(sql).replace(QLatin1Char('?'), id) + QStringLiteral(";\n");
    }
    return script;
}

// The shell running those queries, its rows as CSV into a file; size: of that file.
double shellCsvSeconds(const QString& path, const QString& script, const QString& out, qint64& size) {
    QProcess shell;
    shell.setStandardInputFile(script);
    shell.setStandardOutputFile(out);
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), path});
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0) return -1;
    const double seconds = timer.nsecsElapsed() / 1e9;
    size = QFileInfo(out).size();
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bench::Arguments args = bench::argumentsOf(argc, argv);
    const QString path = args.folder + QStringLiteral("/bench.mdb");
    if (!QFileInfo::exists(path)) {
        db::CreateNewDatabase(path);
        db::Database db;
        if (db.open(path, db::OpenMode::Exclusive, QString()) != 0 || !fill(db, args.measures)) return 1;
        db.Close();
        return bench::runAgainOnTheFilledFile(args);
    }
    std::printf("%d measures, file %.0f MB\n", args.measures, QFileInfo(path).size() / 1048576.0);
    qint64 shellSize = 0, exportSize = 0;
    int rows = 0;
    const QString script = args.folder + QStringLiteral("/export-queries.sql");
    {
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly) || file.write(exportQueriesScript(path).toUtf8()) <= 0) return 1;
    }
    const qint64 measures = [&] {
        db::Database db;
        if (db.open(path, db::OpenMode::Exclusive, QString()) != 0) return qint64(-1);
        return bench::countOf(db, QStringLiteral("SELECT COUNT(*) FROM Measures"));
    }();
    std::printf("floor: the sqlite3 shell running the export's own queries for every patient in name order, as "
                "CSV into a file:\n  %s\n  %s\n",
                qPrintable(exporting::PatientCellsSql()), qPrintable(exporting::MeasureRowsSql(false)));
    double floor = 1e300, exported = 1e300;
    const QString shellCsv = args.folder + QStringLiteral("/shell.csv");
    for (int round = 0; round < 3; ++round) {
        const double shell = shellCsvSeconds(path, script, shellCsv, shellSize);
        bench::check(shell > 0, QStringLiteral("the sqlite3 shell failed on the export's queries"));
        exporting::TemporaryExport written;
        const double ours = exportSeconds(path, args.folder, written, exportSize, rows);
        bench::check(ours > 0, QStringLiteral("the export failed"));
        qint64 compared = 0;
        bench_export::CheckExportAgainstShell(path, written.path(), shellCsv, compared);
        bench::checkEqual(compared, measures, QStringLiteral("measures of the export, of the file's measures"));
        bench::checkEqual(rows, measures, QStringLiteral("measure lines the export counted, of the file's measures"));
        QFile::remove(shellCsv);
        floor = std::min(floor, shell);
        exported = std::min(exported, ours);
    }
    QFile::remove(script);
    std::printf("floor, sqlite3 writing the same rows as CSV: %.2f s, %.0f MB\n", floor, shellSize / 1048576.0);
    std::printf("export of %d measures with every field: %.2f s, %.0f MB, ratio %.2f (target <= 2)\n", rows, exported,
                exportSize / 1048576.0, exported / floor);
    bench::printPeakMemory();
    return 0;
}
