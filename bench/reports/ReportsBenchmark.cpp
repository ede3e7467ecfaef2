// Prints the waveform results report of 253 measures of one patient (eight
// sessions, both eyes) to a PDF file through QPrinter and reports the time and
// the page count. Usage: bench_reports [measures]; target: under 5 s. The
// file is then read back with pdftotext: it must hold the pages the print
// reported and a waveform cell for every measure.

#include "bench/BenchSupport.h"
#include "reports/PrintJob.h"
#include "reports/PrinterChoice.h"
#include "reports/PrinterList.h"
#include "reports/WaveformReport.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

QString curve(double height, double centre, int seed) {
    QStringList values;
    for (int i = 0; i < 400; ++i) {
        const double x = (i - centre) / 30.0;
        values << QString::number(static_cast<int>(height * std::exp(-x * x)) + (seed + i * 13) % 5);
    }
    return values.join(',');
}

// The text of a PDF file as pdftotext reads it, a form feed after each page.
QString pdfText(const QString& path) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    bench::check(pdftotext.waitForFinished(-1) && pdftotext.exitCode() == 0,
                 QStringLiteral("pdftotext could not read the printed file"));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 253;
    std::vector<reports::StoredMeasure> measures;
    std::vector<std::optional<reports::ResultValues>> averages;
    const QDateTime first(QDate(2024, 1, 8), QTime(9, 0));
    for (int i = 0; i < count; ++i) {
        reports::StoredMeasure m;
        m.MeasureID = i + 1;
        m.SessionDate = first.addDays(7 * (i / 32));
        m.Eye = (i % 32) < 16 ? "R" : "L";
        m.MeasureDate = m.SessionDate.addSecs(30 * (i % 32));
        m.MeasureNumber = i % 16 + 1;
        m.Applanation = curve(600, 140, i).toUtf8();
        m.Pressure = curve(800, 200, i).toUtf8();
        m.TimeIn = 10.5f;
        m.TimeOut = 19.5f;
        m.values = {15.2, 16.1, 10.4, 9.8, 7.5, std::nullopt};
        measures.push_back(m);
        averages.push_back(reports::ResultValues{15.0, 16.0, 10.0, 10.0, 7.0, std::nullopt});
    }
    const QDir dir(bench::scratchFolder());
    reports::FixedPrinterList printers({}, "");
    reports::PrinterChoice choice(printers, dir.filePath("Preferences.ini"));
    choice.LoadPrinterSettings();
    QElapsedTimer timer;
    timer.start();
    const auto result = reports::PrintDocument(choice, dir.filePath("bench.pdf"), {},
                                               reports::ReportFrame::Header::Patient, [&](reports::ReportFrame& frame) {
                                                   reports::PrintWaveformReport(frame, measures, averages, true);
                                               });
    const double seconds = timer.elapsed() / 1000.0;
    bench::check(result.outcome == reports::PrintOutcome::Printed, QStringLiteral("the report was not printed"));
    const QString text = pdfText(dir.filePath("bench.pdf"));
    bench::checkEqual(text.count(QLatin1Char('\f')), result.pages, QStringLiteral("pages in the printed file"));
    bench::checkEqual(text.count(QStringLiteral("Waveform #")), count,
                      QStringLiteral("waveform cells in the printed file, one for each measure"));
    std::printf("waveform results report: %d measures, %d pages, %.2f s (target under 5 s)\n", count, result.pages,
                seconds);
    bench::printPeakMemory();
    return 0;
}
