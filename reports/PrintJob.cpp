#include "reports/PrintJob.h"

#include "reports/PrinterChoice.h"
#include "reports/ReportPage.h"

#include "core/PrivateFile.h"
#include "core/WholeFile.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

#include <exception>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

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

QByteArray readAt(int fd, off_t offset, qsizetype length) {
    QByteArray bytes(length, Qt::Uninitialized);
    const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), offset);
    bytes.truncate(n > 0 ? n : 0);
    return bytes;
}

// The painter does not tell of writes that failed (a full disk, a file-size
// limit): the document is whole only when it is on the disk and ends with
// the cross-reference table where the document's own count of its bytes put
// it, which a lost or cut write moves or takes away.
bool reachedDiskWhole(const app::PrivateFile& part) {
    const int fd = part.handle();
    struct stat st {};
    if (::fsync(fd) != 0 || ::fstat(fd, &st) != 0 || readAt(fd, 0, 5) != "%PDF-") return false;
    constexpr qsizetype TailLength = 64;
    const off_t tailStart = st.st_size > TailLength ? st.st_size - TailLength : 0;
    static const QRegularExpression ending(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    const QRegularExpressionMatch end = ending.match(QString::fromLatin1(readAt(fd, tailStart, TailLength)));
    if (!end.hasMatch()) return false;
    const off_t table = end.captured(1).toLongLong();
    return table < tailStart + end.capturedStart() && readAt(fd, table, 4) == "xref";
}

}  // namespace

PrintResult PrintDocument(const PrinterChoice& choice, const QString& pdfPath, const ReportSetup& setup,
                          ReportFrame::Header header, const std::function<void(ReportFrame&)>& report) {
    QPrinter printer(QPrinter::HighResolution);
    choice.configure(printer);
    std::unique_ptr<app::PrivateFile> part;
    if (choice.isPdfFile()) {
        const QFileInfo target(pdfPath);
        const QString nameTemplate =
            target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX");
        if (pdfPath.isEmpty() || target.isDir()) return failed(QStringLiteral("cannot write ") + pdfPath);
        part = std::make_unique<app::PrivateFile>(nameTemplate);
        if (!part->isOpen()) return failed(QStringLiteral("cannot write ") + pdfPath);
        printer.setOutputFileName(part->path());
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
        if (!reachedDiskWhole(*part)) return failed(QStringLiteral("the document did not reach the disk whole"));
        // rename(2) replaces the old file in one step, so it stays whole until then.
        if (!part->renameTo(pdfPath)) return failed(QStringLiteral("cannot write ") + pdfPath);
        app::SyncFolder(QFileInfo(pdfPath).absolutePath());
    }
    return {PrintOutcome::Printed, page.Page(), {}};
}

}  // namespace reports
