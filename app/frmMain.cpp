// The main window's life: construction, its own window events, and the way it
// closes, whether the user quits or start-up ends the program.
#include "app/frmMain.h"

#include "app/DatabaseConnection.h"
#include "app/MDIBackground.h"
#include "app/WindowPlacement.h"
#include "app/frmSplash.h"
#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "core/Prompts.h"
#include "core/SettingsCatalog.h"
#include "core/Twips.h"
#include "database/MeasurementDatabase.h"
#include "database/engine/Database.h"
#include "instrument/ComPortMap.h"
#include "instrument/SerialPort.h"
#include "patients/windows/frmSelectPatient.h"
#include "reports/PrinterChoice.h"
#include "reports/PrinterList.h"
#include "resources/ScenePictures.h"
#include "widgets/AppServices.h"
#include "input/FocusedButtonEnter.h"
#include "input/HeldKeyRepeats.h"
#include "widgets/MinimiseRefusal.h"
#include "input/OptionGroupKeys.h"
#include "input/StraySecondClick.h"
#include "input/StrandedKeys.h"
#include "input/WindowSystemInput.h"

#include <QCloseEvent>
#include <QMdiArea>

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmMain");
    setWindowTitle(app::ApplicationTitle);
    setWindowIcon(QIcon(QPixmap::fromImage(resources::ProgramIcon())));
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName("mdiArea");
    setCentralWidget(mdiArea_);
    move(app::TwipsToPixels(120), app::TwipsToPixels(750));
    resize(app::TwipsToPixels(11760), app::TwipsToPixels(8130));
    // Where COM1..COM16 live: the [Device] keys of this run's shared settings.
    comDataXfer_ = std::make_unique<instrument::SerialPort>(
        instrument::ComPortMap::fromSharedSettings(app::appContext()));
    createToolbar();
    createMenus();
    createStatusBar();
    // Every window of the run, from the start-up dialogs on, lives within the main window's life.
    app::FocusedButtonEnter::install(this);
    app::MinimiseRefusal::install(this);
    app::OptionGroupKeys::install(this);
    app::StraySecondClick::install(this);
    // Keys typed ahead of a box reach it; a held key acts once. Both see each
    // key as the window system hands it over, before the rules above.
    app::WindowSystemInput::install();
    app::HeldKeyRepeats::install(this);
    // A window manager late with a box the program has already closed may
    // leave the keys on no window: they are asked back.
    app::StrandedKeys::install(this);
    app::forms().add(this);
}

frmMain::~frmMain() = default;

void frmMain::activateFromOtherInstance() {
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

void frmMain::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (measuringPanel_) measuringPanel_->SetWindowSizeAndPosition();
}

// The main window cannot stay minimised while a measuring session runs.
void frmMain::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || !measuringPanel_ || !isMinimized()) return;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    measuringPanel_->SetWindowSizeAndPosition();
}

void frmMain::exitProgram() { close(); }

void frmMain::quit() {
    bForcedExit = true;
    close();
}

void frmMain::systemEndRequested() {
    systemEnding_ = true;
    if (measuringPanel_) measuringPanel_->systemEndRequested();
}

void frmMain::closeEvent(QCloseEvent* e) {
    if (!queryUnload()) {
        e->ignore();
        return;
    }
    unload();
    e->accept();
}

bool frmMain::queryUnload() {
    app::CloseSplash();
    if (app::ReadFlagSetting(app::appContext(), app::settings::ConfirmExit) && !bForcedExit) {
        const app::MsgResult answer = app::prompts().message(
            QStringLiteral("Are you sure you want to quit?"), app::MsgButtons::YesNo, app::MsgIcon::Question);
        if (answer != app::MsgResult::Yes) return false;
    }
    // The measuring panel's close rules come first: it may ask, refuse, and
    // unloads its own signal windows.
    if (measuringPanel_ && !measuringPanel_->close()) return false;
    // The child windows run their own close handling; one that refuses keeps
    // the program running.
    return app::UnloadAllChildForms(mdiArea_);
}

void frmMain::unload() {
    unloaded_ = true;
    // The patient window is deleted later and its list view reads the cached
    // list until then (a pending layout would read a cleared one and crash);
    // the list then goes with the main window.
    if (frmSelectPatient_) {
        frmSelectPatient_->Unload();
        frmSelectPatient_->deleteLater();
    } else {
        CachedPatientList.clear();
    }
    if (comDataXfer_->PortOpen()) comDataXfer_->setPortOpen(false);
    db::CloseMeasurementDatabase(db::DBConnection());
    app::SaveWindowPlacement(app::appContext(), this, restoredPlacement_);
}
