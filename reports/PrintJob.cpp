#include "reports/PrintJob.h"

#include "reports/PrinterChoice.h"
#include "reports/ReportPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <cstdio>
#include <exception>
#include <memory>

namespace reports {

namespace {

// The printable area in twips.
QSizeF printableTwips(const QPrinter& printer) {
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    return {area.width() * 1440.0 / printer.logicalDpiX(), area.height() * 1440.0 / printer.logicalDpiY()};
}

bool isPortrait(const QPrinter& printer) {
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    return paper.width() < paper.height();
}

PrintResult failed(const QString& why) { return {PrintOutcome::Failed, 0, why}; }

}  // namespace

PrintResult PrintDocument(const PrinterChoice& choice, const QString& pdfPath, const ReportSetup& setup,
                          ReportFrame::Header header, const std::function<void(ReportFrame&)>& report) {
    QPrinter printer(QPrinter::HighResolution);
    choice.configure(printer);
    std::unique_ptr<QTemporaryFile> part;
    if (choice.isPdfFile()) {
        const QFileInfo target(pdfPath);
        part = std::make_unique<QTemporaryFile>(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                                                QStringLiteral(".XXXXXX"));
        if (pdfPath.isEmpty() || target.isDir() || !part->open()) return failed(QStringLiteral("cannot write ") + pdfPath);
        part->close();
        printer.setOutputFileName(part->fileName());
    }
    QPainter painter;
    if (!painter.begin(&printer)) return failed(QStringLiteral("the printer did not start the document"));

    ReportPage page(painter, &printer, printableTwips(printer), isPortrait(printer), printer.logicalDpiX(),
                    printer.logicalDpiY());
    ReportFrame frame(page, setup, header);
    try {
        frame.printHeader();
        page.CurrentY = BodyTop;
        report(frame);
        frame.PrintUnitsNote();
        frame.PrintPracticeFooter();
    } catch (const std::exception& e) {
        printer.abort();
        painter.end();
        return failed(QString::fromUtf8(e.what()));
    }
    if (!painter.end()) return failed(QStringLiteral("the document could not be finished"));
    if (part) {
        // rename(2) replaces the old file in one step, so it stays whole until then.
        if (std::rename(QFile::encodeName(part->fileName()).constData(), QFile::encodeName(pdfPath).constData()) != 0) return failed(QStringLiteral("cannot write ") + pdfPath);
        part->setAutoRemove(false);
    }
    return {PrintOutcome::Printed, page.Page(), {}};
}

}  // namespace reports
