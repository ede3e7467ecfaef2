// The commands of the Tools menu (and their toolbar buttons): the export
// wizard, the demonstration puff and the options dialog with what a changed
// setting asks of the running program.
#include "app/frmMain.h"
#include "widgets/BoxAnswers.h"

#include "app/DatabaseConnection.h"
#include "app/ExportWizardServices.h"
#include "app/frmSplash.h"
#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "core/Prompts.h"
#include "database/MeasurementDatabase.h"
#include "database/engine/Database.h"
#include "database/windows/DriveType.h"
#include "instrument/SerialPort.h"
#include "instrument/session/windows/frmPuff.h"
#include "options/windows/frmOptions.h"

#include <cstdlib>

// The export wizard, also while a measuring session runs (its readings can
// then be exported); the other child windows stay open.
void frmMain::ShowExportWizard() {
    app::CloseSplash();
    exporting::frmExport wizard(MainExportServices(*statusWindows_, measuringPanel_), this);
    wizard.load();
    app::RunToAnswer(wizard);
}

// The demonstration puff, with the serial control lent; the child windows stay.
void frmMain::demoPuff() {
    frmPuff dialog(app::prompts(), this);
    dialog.Initialize(*comDataXfer_);
    app::RunToAnswer(dialog);
}

// The options dialog. Another database file takes effect only after a restart;
// another serial port is taken over at once, with the cleaning reminder.
void frmMain::options() {
    clearWindowArea();
    const int portBefore = app::appContext().ComPortNumber;
    bool restart = false;
    {
        options::frmOptions dialog({app::appContext(), app::prompts(), app::forms(), *this, db::DBConnection(),
                                    optionsFileProbes(), comPortExists},
                                   this);
        dialog.load();
        app::RunToAnswer(dialog);
        restart = dialog.RestartNeeded();
    }
    if (restart) {
        app::prompts().message(QStringLiteral("Veltrano must be restarted to take effect the changes."),
                               app::MsgButtons::OK, app::MsgIcon::Exclamation);
        processEnd_();
        return;
    }
    const int port = app::appContext().ComPortNumber;
    if (port <= 0) return;
    if (comDataXfer_->PortOpen() && comDataXfer_->setPortOpen(false) != 0) {
        reportNotResponding();
        return;
    }
    comDataXfer_->setCommPort(port);
    if (port != portBefore) CheckCleanReminder();
}

// Every change the options dialog made is stored already; the database is
// closed so that its file is left whole, and nothing else of the shutdown runs
// (the window placement is not saved).
frmMain::ProcessEnd frmMain::standardProcessEnd() {
    return [] {
        db::CloseMeasurementDatabase(db::DBConnection());
        std::_Exit(0);
    };
}

options::FileProbes frmMain::optionsFileProbes() const {
    return options::StandardProbes(db::DBConnection().path(), [](const QString& folder) {
        switch (db::GetDriveType(folder)) {
        case db::DriveKind::Removable: return options::DriveKind::Removable;
        case db::DriveKind::CDRom: return options::DriveKind::CdRom;
        default: return options::DriveKind::Other;
        }
    });
}
