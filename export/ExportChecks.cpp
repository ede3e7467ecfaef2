/*
 * Decides before the copy whether the destination drive can take the export file, and words the
 * results for the user. CheckDestinationDrive asks the system only through the functions in
 * DriveProbes, so they can be replaced. Its answer goes to DestinationMessage, and the result of
 * the whole run to OutcomeMessage; both return an empty text when there is nothing to report.
 */
#include "export/ExportChecks.h"

#include "core/Paths.h"

namespace exporting {

DriveProbes StandardDriveProbes(std::function<DriveKind(const QString& folder)> kind) {
    return {std::move(kind), [](const QString& folder) { return app::IsPathAccessible(folder); },
            [](const QString& folder) { return app::GetDriveFreeSpace(folder); }};
}

// Without a kind function the drive counts as Other and passes. The other two probes are called
// without a check, so they must be set whenever kind can answer Removable. Readiness is asked
// first, so a drive that is not ready is not reported as full. The free space must exceed the
// size: for 1000 bytes, 1000 free give NoSpace and 1001 give Go.
DestinationCheck CheckDestinationDrive(const QString& folder, std::int64_t size, const DriveProbes& probes) {
    switch (probes.kind ? probes.kind(folder) : DriveKind::Other) {
    case DriveKind::Removable:
        if (!probes.accessible(folder)) return DestinationCheck::DiskNotReady;
        return probes.freeSpace(folder) > size ? DestinationCheck::Go : DestinationCheck::NoSpace;
    case DriveKind::CdRom:
        return DestinationCheck::CdRom;
    case DriveKind::Other:
        break;
    }
    return DestinationCheck::Go;
}

ExportMessage DestinationMessage(DestinationCheck check) {
    using app::MsgIcon;
    switch (check) {
    case DestinationCheck::DiskNotReady: return {QStringLiteral("ERROR: Disk not ready."), MsgIcon::Critical};
    case DestinationCheck::NoSpace:
        return {QStringLiteral("Please insert a disk with sufficient free space."), MsgIcon::Information};
    case DestinationCheck::CdRom:
        return {QStringLiteral("This feature is available to Windows XP users."), MsgIcon::Exclamation};
    case DestinationCheck::Go: break;
    }
    return {};
}

// The error number is shown only for a failed read; the other texts are fixed.
ExportMessage OutcomeMessage(const ExportResult& result) {
    using app::MsgIcon;
    switch (result.outcome) {
    case ExportOutcome::TemporaryFileFailed:
        return {QStringLiteral("The export file could not be written to the temporary folder (the disk may be "
                               "full). Nothing was exported."),
                MsgIcon::Critical};
    case ExportOutcome::ReadFailed:
        return {QStringLiteral("The measures could not be read from the database (error %1). Nothing was "
                               "exported.")
                    .arg(result.error),
                MsgIcon::Critical};
    case ExportOutcome::DestinationRefused:
        return {QStringLiteral("The export file cannot replace the database or its backup copies. Please choose "
                               "another file name."),
                MsgIcon::Exclamation};
    case ExportOutcome::CopyFailed: return {QStringLiteral("Error while copying files."), MsgIcon::Critical};
    case ExportOutcome::Exported: break;
    }
    return {};
}

}  // namespace exporting
