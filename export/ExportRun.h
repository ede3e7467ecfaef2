#pragma once

#include "export/ExportFile.h"

#include <QString>
#include <QStringList>

#include <vector>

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
    QStringList protectedPaths;       // the open database and its backup folder
    int versionMajor = 5, versionMinor = 2;
    QString tempFolder;               // empty: the system's temporary folder
};

enum class ExportOutcome { Exported, TemporaryFileFailed, DestinationRefused, CopyFailed };

struct ExportResult {
    ExportOutcome outcome = ExportOutcome::CopyFailed;
    qint64 size = 0;  // bytes written
};

// Writes the header and the rows to out.
void WriteExportFile(QIODevice& out, db::Database& db, const ExportRequest& request, const CellFormat& format);

// Copies a finished file to the destination through a temporary file in the
// destination folder; refuses the open database and anything inside the
// protected folders.
ExportOutcome CopyExportFile(const QString& source, const QString& destination, const QStringList& protectedPaths);

ExportResult RunExport(db::Database& db, const ExportRequest& request, const CellFormat& format);

// "VTN_K7_EXP_yyyymmddhhmmss.csv" for a moment.
QString StampedExportName(const QDateTime& when);

}  // namespace exporting
