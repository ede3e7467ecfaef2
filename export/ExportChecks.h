#pragma once

#include "core/Prompts.h"
#include "export/ExportRun.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace exporting {

// The kinds of drive the destination checks tell apart.
enum class DriveKind { Other, Removable, CdRom };

// What the destination checks look at; the main window supplies the drive
// kind, tests replace any of them.
struct DriveProbes {
    std::function<DriveKind(const QString& folder)> kind;
    std::function<bool(const QString& folder)> accessible;
    std::function<std::int64_t(const QString& folder)> freeSpace;
};
// The system's answers for accessibility and free space; kind as given.
DriveProbes StandardDriveProbes(std::function<DriveKind(const QString& folder)> kind);

enum class DestinationCheck { Go, DiskNotReady, NoSpace, CdRom };

// A removable drive must be ready and hold more than the file's size; a CD
// cannot be written; any other drive is left to the copy.
DestinationCheck CheckDestinationDrive(const QString& folder, std::int64_t size, const DriveProbes& probes);

// A message of the export run with its icon.
struct ExportMessage {
    QString text;
    app::MsgIcon icon = app::MsgIcon::None;
};
ExportMessage DestinationMessage(DestinationCheck check);  // empty text for Go
// The message of a run that ended otherwise than Exported.
ExportMessage OutcomeMessage(const ExportResult& result);

// The floating message shown after a successful export.
inline const QString ExportingText = QStringLiteral("Exporting. Please wait...");

}  // namespace exporting
