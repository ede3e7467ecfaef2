/*
 * Gathers what the export wizard needs from the program's shared services, the database connection
 * and the window it is opened from. Paths and settings are read once, at the call, while the
 * measuring panel's readings are fetched later through a callback.
 */
#include "app/ExportWizardServices.h"

#include "app/DatabaseConnection.h"
#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "core/Paths.h"
#include "core/Prompts.h"
#include "core/SettingsCatalog.h"
#include "database/engine/Database.h"
#include "database/windows/DriveType.h"
#include "instrument/session/windows/frmMeasure.h"
#include "patients/windows/PatientPictures.h"

#include <QPixmap>
#include <QPointer>

namespace {

exporting::DriveKind driveKind(const QString& folder) {
    // The database layer and the export each have their own drive kinds; one that is neither
    // removable nor a CD-ROM becomes Other.
    switch (db::GetDriveType(folder)) {
    case db::DriveKind::Removable: return exporting::DriveKind::Removable;
    case db::DriveKind::CDRom: return exporting::DriveKind::CdRom;
    default: return exporting::DriveKind::Other;
    }
}

}  // namespace

exporting::ExportWizardServices MainExportServices(widgets::StatusDisplay& status, frmMeasure* measuringPanel) {
    app::AppContext& context = app::appContext();
    exporting::ExportWizardServices services(db::DBConnection(), context, app::prompts(), status, app::forms());
    // The measuring panel goes before the review window when both are there; with neither,
    // contextWindow keeps its default.
    if (measuringPanel) {
        services.contextWindow = 1;
        // Read when Export is pressed, so a reading taken meanwhile is in.
        services.liveReadings = [panel = QPointer<frmMeasure>(measuringPanel)] {
            // QPointer turns null when the panel is destroyed, so a late call gives empty readings
            // and does not touch a dead window.
            return panel ? panel->measuringSession().readings() : exporting::LiveReadings{};
        };
    } else if (app::forms().IsFormLoaded(QStringLiteral("frmViewMeasurements"))) {
        services.contextWindow = 2;
    }
    services.drives = exporting::StandardDriveProbes(driveKind);
    services.databasePath = db::DBConnection().path();
    // The default backup folder stands in when the setting has no value.
    services.backupFolder = app::ReadSetting(context, app::settings::DBBackupFolder, app::DefaultBackupFolder(context));
    services.documentsFolder = app::GetSpecialFolderPath(nullptr, app::FolderId::Personal);
    services.maleIcon = QIcon(QPixmap::fromImage(PatientPictures::sexIcon(true)));
    services.femaleIcon = QIcon(QPixmap::fromImage(PatientPictures::sexIcon(false)));
    return services;
}
