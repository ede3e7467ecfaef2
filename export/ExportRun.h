#pragma once

#include "export/ExportFile.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QDateTime;
namespace app { class PrivateFile; }

namespace exporting {

// One export: the rows of the ticked patients from the database, or of the
// running session (no patient ticked, or one while the measuring panel is
// open), written whole to a private temporary file and then copied beside
// the destination and renamed into place, so a failed copy leaves the old
// file as it was.
struct ExportRequest {
    ExportChoice choice;
    std::vector<int> tickedPatients;  // list order
    bool measuringPanelOpen = false;
    LiveReadings live;
    QString destination;              // the file's full path
    QString databasePath;             // the open database: never overwritten
    QString backupFolder;             // where its backup copies lie
    int versionMajor = 5, versionMinor = 2;
    QString tempFolder;               // empty: the system's temporary folder
};

enum class ExportOutcome { Exported, TemporaryFileFailed, ReadFailed, DestinationRefused, CopyFailed };

struct ExportResult {
    ExportOutcome outcome = ExportOutcome::CopyFailed;
    qint64 size = 0;  // bytes written
    int error = 0;    // the database's number when reading failed
};

// Writes the header and the rows to out: 0, WriteFailed or the database's
// error number of the first query that failed.
int WriteExportFile(QIODevice& out, db::Database& db, const ExportRequest& request, const CellFormat& format,
                    ExportProgress* progress = nullptr);

// The whole file written into a private temporary file ("VTN_K7_EXP.XXXXXX.csv"
// in the temporary folder), which lives (held, and then removed) with this
// object; the ones killed exports left there go first. outcome is Exported
// when every byte went out.
struct TemporaryExport {
    TemporaryExport();
    ~TemporaryExport();
    TemporaryExport(TemporaryExport&&) noexcept;
    TemporaryExport& operator=(TemporaryExport&&) noexcept;

    std::unique_ptr<app::PrivateFile> file;
    ExportResult result;
    QString path() const;
};
TemporaryExport WriteTemporaryExport(db::Database& db, const ExportRequest& request, const CellFormat& format,
                                     ExportProgress* progress = nullptr);

// The open database, its journal and its backup copies are never replaced by
// an export.
bool IsProtectedDestination(const QString& destination, const QString& databasePath, const QString& backupFolder);

// Copies a finished file to the destination through a temporary file in the
// destination folder; refuses the protected destinations.
ExportOutcome CopyExportFile(const QString& source, const QString& destination, const QString& databasePath = {},
                             const QString& backupFolder = {});

// Writes and copies in one go.
ExportResult RunExport(db::Database& db, const ExportRequest& request, const CellFormat& format);

// "VTN_K7_EXP_yyyymmddhhmmss.csv" for a moment.
QString StampedExportName(const QDateTime& when);

}  // namespace exporting
