// The roads between the subsystems' windows: the patient list, the measuring
// panel, the review window and its signal window, the print dialogs and the
// cleaning dialog, all opened by the main window over its window area.
#include "app/frmMain.h"
#include "widgets/BoxAnswers.h"

#include "app/DatabaseConnection.h"
#include "app/KeysKeptWhileGreyed.h"
#include "app/ToolbarKeys.h"
#include "app/frmSplash.h"
#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "core/Prompts.h"
#include "core/SettingsCatalog.h"
#include "database/engine/Database.h"
#include "instrument/SerialPort.h"
#include "instrument/session/windows/frmCleanMessage.h"
#include "instrument/session/windows/frmViewSignal.h"
#include "patients/windows/frmSelectPatient.h"
#include "reports/PrinterChoice.h"
#include "reports/PrinterList.h"
#include "reports/windows/frmPrint.h"
#include "reports/windows/frmPrint2.h"
#include "review/windows/frmViewMeasurements.h"
#include "widgets/AppServices.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

// Gives 0 when no listed patient was settled on: the list closed with a tag set, or quick
// measuring was picked in Measure mode. Any other result is the list's PatientID.
int frmMain::choosePatient(widgets::PatientListMode mode) {
    if (!showPatientList(mode)) return 0;
    if (mode == widgets::PatientListMode::Measure && frmSelectPatient_->QuickMeasureMode()) return 0;
    return frmSelectPatient_->PatientID();
}

// The patient list is loaded hidden here and stays loaded until shutdown.
void frmMain::loadPatientListHidden() {
    // Repeat calls do nothing, so start-up can load the list early and patientList() can call this
    // before each use.
    if (frmSelectPatient_) return;
    frmSelectPatient_ = new frmSelectPatient(db::DBConnection(), app::appContext(), app::prompts(), app::forms(),
                                             CachedPatientList, this);
    app::forms().add(frmSelectPatient_);
    frmSelectPatient_->load();
}

frmSelectPatient& frmMain::patientList() {
    loadPatientListHidden();
    return *frmSelectPatient_;
}

// The mode is set on the one cached list before every run, so nothing from the previous mode
// decides how it opens.
bool frmMain::showPatientList(widgets::PatientListMode mode) {
    frmSelectPatient& list = patientList();
    switch (mode) {
    case widgets::PatientListMode::Measure: list.MeasureMode(); break;
    case widgets::PatientListMode::Open: list.OpenMode(); break;
    case widgets::PatientListMode::QuickSave: list.SelectMode(); break;
    }
    app::RunToAnswer(list);
    // The list answers through its tag: empty means a choice was made, any text means there was
    // none.
    return list.tag().isEmpty();
}

// Opens the measuring panel in its fixed order: load, the serial port lent,
// the port opened, then shown and the instrument tested.
void frmMain::openMeasuringPanel(int patientId) {
    // With a panel already set, the call ends here, before the other windows are closed or
    // CurrentPatientID is changed.
    if (measuringPanel_) return;
    app::CloseSplash();
    closeAllChildWindows();
    // Set before the panel is built, so the context it receives already names the new patient.
    app::appContext().CurrentPatientID = patientId;
    auto* panel = new frmMeasure(*this, *this, *statusWindows_, db::DBConnection(), app::appContext(),
                                 app::prompts(), app::forms(), measureTimings_);
    measuringPanel_ = panel;
    // Connected before load(), so the key handling also covers a panel that is unloaded below
    // without ever being shown.
    keepKeysWhileOutOfUse(*panel);
    panel->load();
    panel->InitializeComDataXfer(*comDataXfer_);
    // Any nonzero result counts as failure: the user is told and the hidden panel unloaded. The
    // child windows stay closed and CurrentPatientID keeps the new patient.
    if (panel->OpenRS232(true) != 0) {
        reportNotResponding();
        panel->unloadPanel();
        return;
    }
    panel->show();
    panel->raise();
    // Its keys work at once (Esc is its Cancel), before a click or a Tab has put the focus there.
    panel->setFocus(Qt::ActiveWindowFocusReason);
    panel->Initialize();
}

// Keys pressed while the panel takes a reading or reads the head rest wait
// for its controls, as they do while the whole window is greyed.
void frmMain::keepKeysWhileOutOfUse(frmMeasure& panel) {
    app::KeysKeptWhileGreyed& kept = toolbarKeys_->keptKeys();
    // The QPointer turns null when the panel is deleted, so a test made after that answers false
    // instead of reading a dead object.
    kept.holdWhile([panel = QPointer<frmMeasure>(&panel)] { return panel && panel->controlsOutOfUse(); });
    connect(&panel, &frmMeasure::controlsBackInUse, &kept, &app::KeysKeptWhileGreyed::backInUse);
    // Covers a panel that goes away while its controls are out of use, when controlsBackInUse
    // might not come. Queued, so it runs from the event loop after the destructor has finished.
    connect(&panel, &QObject::destroyed, &kept, &app::KeysKeptWhileGreyed::backInUse, Qt::QueuedConnection);
}

// Each child gets a close event and can refuse it, so the area is not certain to be empty
// afterwards.
void frmMain::closeAllChildWindows() { mdiArea_->closeAllSubWindows(); }

void frmMain::clearWindowArea() {
    app::CloseSplash();
    app::UnloadAllChildForms(mdiArea_);
}

// Wraps a plain widget in a subwindow. CustomizeWindowHint drops the default frame buttons and
// leaves only the title; closing the subwindow deletes it along with the widget inside.
QMdiSubWindow* frmMain::addChild(QWidget* child) {
    QMdiSubWindow* sub = mdiArea_->addSubWindow(child, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    return sub;
}

void frmMain::showChild(QWidget* child) { addChild(child)->showMaximized(); }

// Returns a loaded window that is neither in the window area nor visible yet; openReview fills it
// first and then shows it.
frmViewMeasurements* frmMain::newReviewWindow() {
    auto* review = new frmViewMeasurements(db::DBConnection(), app::appContext(), app::prompts(), app::forms(),
                                           *this, *statusWindows_);
    review->setAttribute(Qt::WA_DeleteOnClose);
    app::forms().add(review);
    review->load();
    // The window borrows the port through a raw pointer; ownership stays with comDataXfer_.
    review->InitializeComDataXfer(comDataXfer_.get());
    return review;
}

void frmMain::openReview(int patientId, const QDateTime& sessionDate) {
    frmViewMeasurements* review = newReviewWindow();
    // An invalid date means no particular session. A valid one is selected before the measurements
    // are loaded.
    if (sessionDate.isValid()) review->SelectDate(sessionDate);
    review->LoadMeasurements(patientId);
    showChild(review);
}

// The review window's signal window: the first loaded one is reused, whatever it shows.
bool frmMain::showStoredSignal(const widgets::StoredSignalRequest& request) {
    frmViewSignal* window = nullptr;
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
        if ((window = qobject_cast<frmViewSignal*>(sub))) break;
    if (window) {
        mdiArea_->setActiveSubWindow(window);
        // A reused window still carries the handlers of its last request. Without dropping them,
        // one press of a key would run the old handler as well as the new one.
        disconnect(window, &frmViewSignal::ShowPrevSignal, nullptr, nullptr);
        disconnect(window, &frmViewSignal::ShowNextSignal, nullptr, nullptr);
    } else {
        window = new frmViewSignal(db::DBConnection(), app::prompts(), app::appContext(), app::forms());
        // frmViewSignal is itself a QMdiSubWindow, so it goes in directly, not through addChild.
        mdiArea_->addSubWindow(window);
    }
    // The tag keeps the measurement number as text, 57 as "57"; closeSignalWindows reads it back
    // to find the window.
    window->setTag(QString::number(request.measureId));
    window->setReadOnly(request.readOnly);
    if (auto* close = window->findChild<QPushButton*>(QStringLiteral("cmdClose"))) close->setEnabled(true);
    const std::pair<const char*, bool> steps[2] = {{"cmdPrev", request.prevEnabled}, {"cmdNext", request.nextEnabled}};
    // Both step buttons are shown in either case; one that has nowhere to go is only disabled.
    for (const auto& [name, enabled] : steps)
        if (auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name))) {
            button->show();
            button->setEnabled(enabled);
        }
    window->setGraphMode(request.graphMode);
    // An empty handler is left unconnected. With the main window as context, the connection ends
    // when that window is destroyed.
    if (request.showPrev) connect(window, &frmViewSignal::ShowPrevSignal, this, request.showPrev);
    if (request.showNext) connect(window, &frmViewSignal::ShowNextSignal, this, request.showNext);
    // When the reading fails the window is unloaded, even a reused one that was showing another
    // signal, so false means that no window is left for this request.
    if (!window->ReadAir(request.measureId)) {
        window->unload();
        return false;
    }
    window->show();
    return true;
}

// A negative number closes every signal window, any other only those tagged with it. A tag that is
// not a number reads as 0 and so matches only 0.
void frmMain::closeSignalWindows(int measureId) {
    // The list is a copy, so unloading windows inside the loop does not disturb it.
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
        if (auto* window = qobject_cast<frmViewSignal*>(sub))
            if (measureId < 0 || window->tag().toInt() == measureId) window->unload();
}

// Built at first use and then shared by both print dialogs. The printer list must be created
// first, as the choice is constructed from it.
reports::PrinterChoice& frmMain::printerChoice() {
    if (!printerChoice_) {
        printers_ = std::make_unique<reports::SystemPrinterList>();
        printerChoice_ =
            std::make_unique<reports::PrinterChoice>(*printers_, app::PreferencesFilePath(app::appContext()));
    }
    return *printerChoice_;
}

bool frmMain::openReportPrintDialog(const reports::ReviewPrintRequest& request) {
    reports::frmPrint dlg(db::DBConnection(), printerChoice(), app::appContext(), app::prompts(), *statusWindows_,
                          request);
    dlg.load();
    app::RunToAnswer(dlg);
    // Read while the dialog still exists on the stack; true only if it reports having printed.
    return dlg.printed();
}

// Unlike openReportPrintDialog, this hands nothing back, so the caller does not learn whether
// anything was printed.
void frmMain::openSessionPrintDialog(const std::vector<std::shared_ptr<session::Reading>>& readings) {
    reports::frmPrint2 dlg(printerChoice(), app::appContext(), app::prompts(), *statusWindows_, readings,
                           reports::ShowPrinterSetupDialog, this);
    dlg.load();
    dlg.hidePlotChoice();
    app::RunToAnswer(dlg);
}

// Also the action CheckCleanReminder runs when a cleaning is due. The port is lent to the dialog
// before it runs.
void frmMain::openCleaningDialog() {
    frmCleanMessage dialog(app::prompts(), this, cleaningSettings_);
    dialog.Initialize(*comDataXfer_);
    app::RunToAnswer(dialog);
}
