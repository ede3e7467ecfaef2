/*
 * Carries out an export: it writes a header and rows into a private temporary file, then copies
 * that file to the chosen destination. WriteExportFile decides whether the rows come from the
 * running session or from the database. WriteTemporaryExport turns its number into an outcome, and
 * CopyExportFile starts only after an Exported outcome when RunExport drives both. The temporary
 * file belongs to the TemporaryExport object, which must therefore outlive the copy.
 */
#include "export/ExportRun.h"

#include "core/PrivateFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace exporting {

int WriteExportFile(QIODevice& out, db::Database& db, const ExportRequest& request, const CellFormat& format,
                    ExportProgress* progress) {
    const QByteArray header = HeaderLine(request.choice, format).toUtf8();
    // Compared in bytes, after the UTF-8 conversion; a short write counts as a failure just like
    // -1.
    if (out.write(header) != header.size()) return WriteFailed;
    const auto& ticked = request.tickedPatients;
    if (ticked.empty())
        return WriteLiveRows(out, db, 0, request.live, request.choice, format, request.versionMajor,
                             request.versionMinor, progress);
    // With the panel open, a single ticked patient labels the running session's readings, and that
    // patient's stored measures are not read. Two or more ticked patients take the database path
    // below even then.
    if (ticked.size() == 1 && request.measuringPanelOpen)
        return WriteLiveRows(out, db, ticked.front(), request.live, request.choice, format, request.versionMajor,
                             request.versionMinor, progress);
    for (int patient : ticked)
        if (const int error = WritePatientRows(out, db, patient, request.choice, format, progress)) return error;
    return 0;
}

// Defaulted here and not in the header, because destroying the unique_ptr needs the complete
// PrivateFile type, which the header only declares.
TemporaryExport::TemporaryExport() = default;
TemporaryExport::~TemporaryExport() = default;
TemporaryExport::TemporaryExport(TemporaryExport&&) noexcept = default;
TemporaryExport& TemporaryExport::operator=(TemporaryExport&&) noexcept = default;

QString TemporaryExport::path() const { return file ? file->path() : QString(); }

TemporaryExport WriteTemporaryExport(db::Database& db, const ExportRequest& request, const CellFormat& format,
                                     ExportProgress* progress) {
    TemporaryExport temp;
    const QString folder = request.tempFolder.isEmpty() ? QDir::tempPath() : request.tempFolder;
    const QString nameTemplate = folder + QStringLiteral("/VTN_K7_EXP.XXXXXX.csv");
    temp.file = std::make_unique<app::PrivateFile>(nameTemplate);
    // Set before anything can fail, so the early returns below already carry the right outcome.
    temp.result.outcome = ExportOutcome::TemporaryFileFailed;
    QFile out;
    // The QFile writes through the handle that PrivateFile owns. DontCloseHandle leaves that
    // handle open when out closes, so PrivateFile keeps holding the file.
    if (!temp.file->isOpen() || !out.open(temp.file->handle(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        temp.file.reset();
        return temp;
    }
    const int error = WriteExportFile(out, db, request, format, progress);
    // The flush brings out bytes still in the buffer, so a full disk shows up here and not after
    // success was reported. A database error still passes as written: the file took its bytes, and
    // the outcome becomes ReadFailed below.
    const bool written = error != WriteFailed && out.flush() && out.error() == QFileDevice::NoError;
    temp.result.size = out.size();
    out.close();
    if (!written) return temp;
    temp.result.error = error;
    temp.result.outcome = error == 0 ? ExportOutcome::Exported : ExportOutcome::ReadFailed;
    return temp;
}

namespace {

QString resolved(const QString& path) {
    const QFileInfo info(path);
    // Comes back empty for a path that does not exist, as a new export file usually doesn't; the
    // absolute path then stands in.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// The folder of a path, resolved even when the file itself does not exist.
QString folderOf(const QString& path) { return resolved(QFileInfo(path).absolutePath()); }

}  // namespace

bool IsProtectedDestination(const QString& destination, const QString& databasePath, const QString& backupFolder) {
    if (databasePath.isEmpty()) return false;
    const QString target = resolved(destination);
    const QString name = QFileInfo(target).fileName();
    const QString folder = folderOf(target);
    // Resolved like the target, so a link or a ".." in either path cannot hide that both mean the
    // same folder.
    const QFileInfo database(resolved(databasePath));
    // The database itself and the files the engine keeps beside it (journal).
    if (folder == database.absolutePath() && name.startsWith(database.fileName(), Qt::CaseInsensitive)) return true;
    if (backupFolder.isEmpty() || folder != resolved(backupFolder)) return false;
    // For a database K7.mdb this matches K7_1.mdb in the backup folder, but not K7_1.csv or
    // K8_1.mdb.
    return name.startsWith(database.completeBaseName() + QLatin1Char('_'), Qt::CaseInsensitive) &&
           name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive);
}

ExportOutcome CopyExportFile(const QString& source, const QString& destination, const QString& databasePath,
                             const QString& backupFolder) {
    if (IsProtectedDestination(destination, databasePath, backupFolder)) return ExportOutcome::DestinationRefused;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return ExportOutcome::CopyFailed;
    // QSaveFile writes to a temporary file beside the destination; until commit() succeeds, an
    // existing file there keeps its content.
    QSaveFile out(QFileInfo(destination).absoluteFilePath());
    if (!out.open(QIODevice::WriteOnly)) return ExportOutcome::CopyFailed;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        // Copied in pieces of 1 << 20 = 1048576 bytes, so a large export is not held in memory. An
        // empty piece is a failure only when the source reports an error.
        if ((chunk.isEmpty() && in.error() != QFileDevice::NoError) || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return ExportOutcome::CopyFailed;
        }
    }
    return out.commit() ? ExportOutcome::Exported : ExportOutcome::CopyFailed;
}

ExportResult RunExport(db::Database& db, const ExportRequest& request, const CellFormat& format) {
    TemporaryExport temp = WriteTemporaryExport(db, request, format);
    if (temp.result.outcome != ExportOutcome::Exported) return temp.result;
    // temp is still alive here, so its file can be read; size keeps the number of bytes written
    // even when the copy fails.
    temp.result.outcome = CopyExportFile(temp.path(), request.destination, request.databasePath, request.backupFolder);
    return temp.result;
}

// Each part has a fixed width, 7 minutes giving 07, so the names sort by time. The leading
// VTN_K7_EXP is what makes ReadExportSettings stamp a remembered name afresh.
QString StampedExportName(const QDateTime& when) {
    return QStringLiteral("VTN_K7_EXP_") + when.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".csv");
}

}  // namespace exporting
