#include "reports/PrintJob.h"

#include "reports/PrinterChoice.h"
#include "reports/PrinterDescription.h"
#include "reports/ReportPage.h"

#include "core/PrivateFile.h"
#include "core/WholeFile.h"
#include "database/engine/JetErrors.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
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

// Why the file could not be made or written there, as the user is told it.
QString fileFailure(const QString& path, int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return db::DiskFullSentence();
    case EACCES:
    case EPERM:
    case EROFS: return QStringLiteral("You do not have permission to write the file \"%1\".").arg(path);
    case ENOENT:
    case ENOTDIR: return QStringLiteral("The folder \"%1\" does not exist.").arg(QFileInfo(path).absolutePath());
    default:
        return QStringLiteral("The file \"%1\" cannot be written (%2).").arg(path, QString::fromLocal8Bit(std::strerror(error)));
    }
}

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
                          ReportFrame::Header header, const std::function<void(ReportFrame&)>& report,
                          const QString& jobName) {
    QPrinter printer(QPrinter::HighResolution);
    choice.configure(printer);
    printer.setDocName(jobName);
    // Qt keeps the printer it had for a name the print system no longer knows.
    if (!choice.isPdfFile() && printer.printerName() != choice.current())
        return failed(QStringLiteral("The printer \"%1\" is not installed.").arg(choice.current()));
    std::unique_ptr<app::PrivateFile> part;
    if (choice.isPdfFile()) {
        const QFileInfo target(pdfPath);
        if (pdfPath.isEmpty() || target.isDir()) return failed(fileFailure(pdfPath, EISDIR));
        part = std::make_unique<app::PrivateFile>(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                                                  QStringLiteral(".XXXXXX"));
        if (!part->isOpen()) return failed(fileFailure(pdfPath, part->error()));
        printer.setOutputFileName(part->path());
    }
    QPainter painter;
    if (!painter.begin(&printer)) return failed(QStringLiteral("The document could not be started."));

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
        return failed(QStringLiteral("The report could not be drawn (%1).").arg(QString::fromUtf8(e.what())));
    }
    if (!painter.end()) return failed(QStringLiteral("The document could not be finished."));
    if (!part) {
        // The document went to the print system as the painter ended.
        if (const QString refused = LastJobRefusal(); !refused.isEmpty())
            return failed(QStringLiteral("The print system did not take the document: ") + refused +
                          (refused.endsWith('.') ? QString() : QStringLiteral(".")));
        return {PrintOutcome::Printed, page.Page(), {}};
    }
    if (!reachedDiskWhole(*part)) return failed(db::DiskFullSentence());
    // rename(2) replaces the old file in one step, so it stays whole until then.
    if (!part->renameTo(pdfPath)) return failed(fileFailure(pdfPath, errno));
    app::SyncFolder(QFileInfo(pdfPath).absolutePath());
    return {PrintOutcome::Printed, page.Page(), {}};
}

}  // namespace reports
