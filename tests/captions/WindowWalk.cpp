/*
 * Holds the table that pairs each window's name with a function that builds it, and the fixture
 * set-up those functions draw on. SetUp prepares a database with one patient and one measure; a
 * test then takes an entry from everyWindow, or asks makeWindow for one by name, and the entry's
 * function constructs the window from the fixture's members and the application context. Windows
 * that need filling are loaded before they are handed back, but showing them is left to the
 * caller. Many windows are given references into the fixture, so a window should be destroyed
 * before the fixture that made it.
 */
#include "tests/captions/WindowWalk.h"

#include "core/AppContext.h"
#include "widgets/ListChoiceDialog.h"
#include "widgets/frmCAMsgBox.h"
#include "widgets/frmDSAMsgBox.h"
#include "widgets/frmDelete.h"
#include "widgets/frmFileDlg.h"
#include "widgets/frmInput.h"
#include "widgets/frmMessage.h"
#include "widgets/frmProgressMsg.h"
#include "charting/windows/frmDrawProp.h"
#include "charting/windows/frmPlot.h"
#include "charting/windows/frmPointsProp.h"
#include "database/windows/frmDBLoc.h"
#include "touchui/windows/frmDTPicker.h"
#include "touchui/windows/frmKeyboard.h"
#include "touchui/windows/frmUpDown.h"
#include "options/windows/frmAbout.h"
#include "options/windows/frmPractice.h"
#include "patients/windows/frmEdit.h"
#include "patients/windows/frmNotes.h"
#include "patients/windows/frmNotes2.h"
#include "patients/windows/frmSelectPatient.h"
#include "statistics/windows/frmViewStatistics.h"
#include "review/windows/frmViewMeasurements.h"
#include "instrument/session/windows/frmCleanMessage.h"
#include "instrument/session/windows/frmMeasure.h"
#include "instrument/session/windows/frmPuff.h"
#include "instrument/session/windows/frmViewCCT.h"
#include "instrument/session/windows/frmViewSignal.h"
#include "export/windows/frmExport.h"
#include "options/FileLocations.h"
#include "options/windows/frmOptions.h"
#include "reports/ReviewPrintRequest.h"
#include "reports/windows/PrinterSetupDialog.h"
#include "reports/windows/frmPrint.h"
#include "reports/windows/frmPrint2.h"
#include "core/SettingsCatalog.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"

#include <QLineEdit>
#include <gtest/gtest.h>

// The order matters: the base set-up comes first, createSeeded opens the way for addPatient and
// addMeasure to write through db, and the id from addPatient then ties the measure row and
// CurrentPatientID to the same patient.
void WindowWalk::SetUp() {
    SettingsFolderTest::SetUp();
    testing_db::createSeeded(folder.file("vtn.mdb"), db);
    patient = testing_db::addPatient(db, "Doe, Jane");
    testing_db::MeasureRow row;
    row.patientId = patient;
    row.best = true;
    testing_db::addMeasure(db, row);
    app::appContext().CurrentPatientID = patient;
    // Start-up asks for missing practice names; the main window is only measured.
    app::WriteSetting(app::appContext(), app::settings::DoctorName, "Dr. Test");
    // Both names are written before a test body runs, so a main window made there finds them
    // already set.
    app::WriteSetting(app::appContext(), app::settings::PracticeName, "Test Practice");
}

namespace {

// Makes a window with the given arguments and runs its load step, if any.
template <typename W, typename... Args>
Make made(Args... args) {
    // The arguments are captured by copy, so the function can be called repeatedly after made has
    // returned, and each call constructs a new window. The return type is spelled out because
    // make_unique yields a pointer to W, which has to become a pointer to QWidget.
    return [=](WindowWalk&) -> std::unique_ptr<QWidget> { return std::make_unique<W>(args...); };
}

// Building the table only stores functions; no window, database or context is touched until an
// entry is called with a fixture. Names serve both as lookup keys for makeWindow and as test name
// suffixes, so they must be unique and hold only letters, digits and underscores.
const std::vector<WindowEntry> Windows = {
    // Shared dialogs and message windows.
    {"frmCAMsgBox", [](WindowWalk& f) { return std::make_unique<frmCAMsgBox>(f.forms, f.prompts); }},
    {"frmDSAMsgBox", [](WindowWalk& f) { return std::make_unique<frmDSAMsgBox>(f.forms, f.prompts); }},
    {"frmDelete", [](WindowWalk& f) { return std::make_unique<frmDelete>(f.prompts); }},
    {"frmFileDlg", [](WindowWalk& f) { return std::make_unique<frmFileDlg>(f.forms); }},
    {"frmInput", [](WindowWalk& f) { return std::make_unique<frmInput>(f.forms); }},
    {"frmMessage", made<frmMessage>()},
    {"frmProgressMsg", made<frmProgressMsg>()},
    {"frmEditList", made<frmEditList>()},
    {"frmSelectRace", made<frmSelectRace>()},
    {"frmSelectGroup", made<frmSelectGroup>()},
    // Graph dialogs.
    {"frmPlot",
     [](WindowWalk&) {
         auto w = std::make_unique<charting::frmPlot>(app::appContext(), app::forms());
         w->load();
         return w;
     }},
    {"frmDrawProp",
     [](WindowWalk& f) {
         auto w = std::make_unique<charting::frmDrawProp>(app::appContext(), app::prompts(), f.forms);
         // This dialog is filled by LoadValues rather than by a load method.
         w->LoadValues();
         return w;
     }},
    {"frmPointsProp",
     [](WindowWalk& f) -> std::unique_ptr<QWidget> {
         return std::make_unique<charting::frmPointsProp>(app::appContext(), app::prompts(), f.forms);
     }},
    // Start-up.
    {"frmSplash", made<frmSplash>()},
    {"frmDBLoc",
     [](WindowWalk&) -> std::unique_ptr<QWidget> {
         return std::make_unique<frmDBLoc>(app::appContext(), app::prompts(), app::forms());
     }},
    // Touch pop-ups.
    {"frmKeyboard", made<touchui::frmKeyboard>()},
    {"frmUpDown", made<touchui::frmUpDown>()},
    {"frmDTPicker",
     [](WindowWalk&) {
         return std::make_unique<touchui::frmDTPicker>(app::appContext(), app::forms());
     }},
    // Options.
    {"frmAbout", [](WindowWalk& f) { return std::make_unique<options::frmAbout>(f.prompts); }},
    {"frmPractice",
     [](WindowWalk&) {
         // The path is joined by plain concatenation, so SharedDataFolder has to end with a
         // separator.
         return std::make_unique<options::frmPractice>(app::appContext().SharedDataFolder + "Settings.ini");
     }},
    // Patients.
    {"frmSelectPatient",
     [](WindowWalk& f) {
         auto w = std::make_unique<frmSelectPatient>(f.db, app::appContext(), f.prompts, f.forms, f.cache);
         w->load();
         return w;
     }},
    {"frmEdit",
     [](WindowWalk& f) {
         auto w = std::make_unique<frmEdit>(f.db, app::appContext(), f.prompts);
         w->load();
         return w;
     }},
    {"frmNotes",
     [](WindowWalk& f) {
         auto w = std::make_unique<frmNotes>(f.db, f.prompts, f.patient);
         // A fatal assertion cannot be used here, since it returns void from a function that must
         // return a window. A failed load is recorded and the window is still handed back.
         EXPECT_TRUE(w->load());
         return w;
     }},
    {"frmNotes2", [](WindowWalk& f) { return std::make_unique<frmNotes2>(f.db, f.prompts); }},
    // Review, statistics and the signal window.
    {"frmViewMeasurements",
     [](WindowWalk& f) {
         auto w = std::make_unique<frmViewMeasurements>(f.db, app::appContext(), f.prompts, f.forms, f.navigator,
                                                        f.status);
         w->load();
         // The patient's measures are loaded after the window's own load step, and the size is set
         // last, so a caller that shows the window sees it filled and at 1100 by 760.
         w->LoadMeasurements(f.patient);
         w->resize(1100, 760);
         return w;
     }},
    {"frmViewStatistics",
     [](WindowWalk& f) {
         auto w = std::make_unique<statistics::frmViewStatistics>(f.db, app::appContext());
         w->load();
         return w;
     }},
    {"frmViewSignal",
     [](WindowWalk& f) { return std::make_unique<frmViewSignal>(f.db, f.prompts, app::appContext(), f.forms); }},
    // The measuring session and the instrument's dialogs.
    {"frmMeasure",
     [](WindowWalk& f) {
         // The fixture's QMainWindow acts as host, so no real main window has to be built for the
         // measuring panel.
         auto w = std::make_unique<frmMeasure>(f.main, f.navigator, f.status, f.db, app::appContext(), f.prompts,
                                               f.forms);
         w->load();
         return w;
     }},
    {"frmViewCCT",
     [](WindowWalk&) {
         auto w = std::make_unique<frmViewCCT>();
         w->load();
         return w;
     }},
    {"frmPuff", [](WindowWalk& f) { return std::make_unique<frmPuff>(f.prompts); }},
    {"frmCleanMessage", [](WindowWalk& f) { return std::make_unique<frmCleanMessage>(f.prompts); }},
    // Options, printing and export.
    {"frmOptions",
     [](WindowWalk& f) {
         // The drive probe answers Other for whatever path it is asked about, so its answer does
         // not depend on the drives of the machine running the test.
         options::FileProbes probes = options::StandardProbes(
             f.db.path(), [](const QString&) { return options::DriveKind::Other; });
         auto w = std::make_unique<options::frmOptions>(options::OptionsServices{
             app::appContext(), f.prompts, f.forms, f.navigator, f.db, probes, [](int) { return false; }});
         w->load();
         return w;
     }},
    {"frmPrint",
     [](WindowWalk& f) {
         // The printer choice is kept in the fixture because the window is handed a reference to
         // it, and a local would be gone when this function returns. Making another printing
         // window replaces it, so the earlier window should be destroyed first.
         f.printerChoice = std::make_unique<reports::PrinterChoice>(
             f.printers, app::appContext().UserDataFolder + "Preferences.ini");
         reports::ReviewPrintRequest request;
         request.PatientID = f.patient;
         auto w = std::make_unique<reports::frmPrint>(f.db, *f.printerChoice, app::appContext(),
                                                      f.prompts, f.status, request);
         w->load();
         return w;
     }},
    {"frmPrint2",
     [](WindowWalk& f) {
         f.printerChoice = std::make_unique<reports::PrinterChoice>(
             f.printers, app::appContext().UserDataFolder + "Preferences.ini");
         // Empty live readings are passed, so no measuring session has to run.
         auto w = std::make_unique<reports::frmPrint2>(*f.printerChoice, app::appContext(), f.prompts,
                                                       f.status, session::LiveReadings{});
         w->load();
         return w;
     }},
    {"PrinterSetupDialog",
     [](WindowWalk& f) {
         // The choice is built when the window is made, not in SetUp, so changes a test makes to
         // the fixture's printers beforehand, such as landscape orientation, are in place by then.
         f.printerChoice = std::make_unique<reports::PrinterChoice>(
             f.printers, app::appContext().UserDataFolder + "Preferences.ini");
         return std::make_unique<reports::PrinterSetupDialog>(*f.printerChoice);
     }},
    {"frmExport",
     [](WindowWalk& f) {
         exporting::ExportWizardServices services(f.db, app::appContext(), f.prompts, f.status, f.forms);
         services.databasePath = f.db.path();
         // The documents folder lies inside the test's own folder, which keeps the wizard's
         // default away from the user's real documents.
         services.documentsFolder = f.folder.file("docs") + "/";
         auto w = std::make_unique<exporting::frmExport>(services);
         w->load();
         return w;
     }},
    // The main window.
    {"frmMain",
     [](WindowWalk&) {
         auto w = std::make_unique<frmMain>();
         w->load();
         return w;
     }},
};

}  // namespace

// The reference is to a table that lives as long as the program, so callers may keep pointers to
// its entries.
const std::vector<WindowEntry>& everyWindow() { return Windows; }

// The names are compared by their characters, with case counting, not by pointer. The first match
// wins, and each call makes a new window owned by the caller; an unknown name gives null, which
// callers have to check.
std::unique_ptr<QWidget> makeWindow(WindowWalk& walk, const char* name) {
    for (const WindowEntry& entry : Windows)
        if (QLatin1String(entry.name) == QLatin1String(name)) return entry.make(walk);
    return nullptr;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WindowEntry. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const WindowEntry& entry, std::ostream* os) { *os << entry.name; }
