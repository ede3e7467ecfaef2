#include "export/ExportRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace exporting {

void WriteExportFile(QIODevice& out, db::Database& db, const ExportRequest& request, const CellFormat& format) {
    out.write(HeaderLine(request.choice, format).toUtf8());
    const auto& ticked = request.tickedPatients;
    if (ticked.empty()) {
        WriteLiveRows(out, db, 0, request.live, request.choice, format, request.versionMajor, request.versionMinor);
    } else if (ticked.size() == 1 && request.measuringPanelOpen) {
        WriteLiveRows(out, db, ticked.front(), request.live, request.choice, format, request.versionMajor,
                      request.versionMinor);
    } else {
        for (int patient : ticked) WritePatientRows(out, db, patient, request.choice, format);
    }
}

ExportOutcome CopyExportFile(const QString& source, const QString& destination, const QStringList& protectedPaths) {
    const QString target = QFileInfo(destination).absoluteFilePath();
    const QString canonical = QFileInfo(target).canonicalFilePath();
    for (const QString& path : protectedPaths) {
        if (path.isEmpty()) continue;
        const QFileInfo p(path);
        const QString guarded = p.canonicalFilePath().isEmpty() ? p.absoluteFilePath() : p.canonicalFilePath();
        const QString folder = QFileInfo(target).absolutePath();
        const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
        if (target == guarded || canonical == guarded ||
            (p.isDir() && (canonicalFolder == guarded || canonicalFolder.startsWith(guarded + QLatin1Char('/')))))
            return ExportOutcome::DestinationRefused;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return ExportOutcome::CopyFailed;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return ExportOutcome::CopyFailed;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return ExportOutcome::CopyFailed;
        }
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return ExportOutcome::CopyFailed;
        }
    }
    return out.commit() ? ExportOutcome::Exported : ExportOutcome::CopyFailed;
}

ExportResult RunExport(db::Database& db, const ExportRequest& request, const CellFormat& format) {
    const QString folder = request.tempFolder.isEmpty() ? QDir::tempPath() : request.tempFolder;
    QTemporaryFile temp(folder + QStringLiteral("/VTN_K7_EXP.XXXXXX.csv"));
    if (!temp.open()) return {ExportOutcome::TemporaryFileFailed, 0};
    WriteExportFile(temp, db, request, format);
    if (!temp.flush() || temp.error() != QFileDevice::NoError) return {ExportOutcome::TemporaryFileFailed, 0};
    const qint64 size = temp.size();
    temp.close();
    return {CopyExportFile(temp.fileName(), request.destination, request.protectedPaths), size};
}

QString StampedExportName(const QDateTime& when) {
    return QStringLiteral("VTN_K7_EXP_") + when.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".csv");
}

}  // namespace exporting
