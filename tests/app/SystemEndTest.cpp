// The system ending the program (a logout or a shutdown sends SIGTERM) while a
// modal dialog is open: the program ends through its shutdown, with status 0
// and its database whole. Each case runs the program in a new start of the
// test program, where the dialog's own watch sends the signal once the dialog
// is on the screen.
#include "app/DatabaseConnection.h"
#include "app/MainLoop.h"
#include "app/frmMain.h"
#include "database/engine/Statement.h"
#include "tests/analysis/SyntheticReading.h"
#include "tests/app/MainWithoutInstrument.h"
#include "tests/app/ModalWatch.h"
#include "tests/app/PatientListSteps.h"
#include "tests/app/StartupFixture.h"
#include "tests/support/DatabaseFiles.h"

#include <QAction>
#include <chrono>
#include <csignal>

namespace {

const QString Patient = QStringLiteral("Doe, Jane");

int patientId() {
    db::Statement st(db::DBConnection(), "SELECT PatientID FROM Patients WHERE Name = ?");
    st.bind(1, Patient);
    return st.next() ? st.value(0).toInt() : 0;
}

void trigger(frmMain& window, const char* key) { window.toolbarButton(QString::fromLatin1(key))->trigger(); }

struct EndCase;

// A start of the program on a database of this version holding one patient
// with one measure.
class SystemEndTest : public StartupTest, public ::testing::WithParamInterface<EndCase> {
public:
    // Start-up's dialogs: what start-up finds that makes it show them.
    void clearDoctorName() { setSetting("Practice Info", "Doctor Name", ""); }
    void nameAMissingDatabase() { setSetting("Main", "DBFileName", shared("moved.mdb")); }

protected:
    void makeDatabase() {
        db::Database file;
        testing_db::createSeeded(defaultDatabase(), file);
        testing_db::MeasureRow row;
        row.patientId = testing_db::addPatient(file, Patient);
        row.best = true;
        row.ws = 8;
        const auto reading = testing_support::syntheticReading();
        row.pressure = testing_db::sampleList(reading.pressure);
        row.applanation = testing_db::sampleList(reading.applanation);
        testing_db::addMeasure(file, row);
        ASSERT_EQ(file.Execute("UPDATE Version SET Major = 5, Minor = 2"), 0);
        file.Close();
    }

    // The program's run in the new start, ended by the signal under the dialog.
    void runProgram(const EndCase& c);
};

struct EndCase {
    const char* name;
    const char* dialog;  // the modal window the signal comes under
    // What the user does in the shown main window to open it; none for a
    // dialog of start-up.
    std::function<void(frmMain&)> open;
    void (SystemEndTest::*beforeStart)() = nullptr;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

const EndCase Cases[] = {
    {"PatientSelection", "frmSelectPatient", [](frmMain& w) { trigger(w, "open"); }},
    {"Options", "frmOptions", [](frmMain& w) { trigger(w, "tools"); }},
    {"ExportWizard", "frmExport", [](frmMain& w) { trigger(w, "export"); }},
    {"PrintDialog", "frmPrint",
     [](frmMain& w) {
         {
             ModalWatch list("frmSelectPatient", openPatientFromList(patientId()));
             trigger(w, "open");
         }
         trigger(w, "print");
     }},
    // A dialog over a dialog: the patient editor over the patient list.
    {"NewPatient", "frmEdit",
     [](frmMain& w) {
         ModalWatch list("frmSelectPatient", [](QWidget* dialog) {
             dialog->findChild<QAction*>(QStringLiteral("newpatient"))->trigger();
         });
         trigger(w, "measure");
     }},
    {"About", "frmAbout", [](frmMain& w) { trigger(w, "about"); }},
    // A dialog that refuses Esc and close requests.
    {"DemoPuff", "frmPuff", [](frmMain& w) { trigger(w, "demopuff"); }},
    {"PracticePrompt", "frmPractice", {}, &SystemEndTest::clearDoctorName},
    {"DatabaseLocation", "frmDBLoc", {}, &SystemEndTest::nameAMissingDatabase},
};

void SystemEndTest::runProgram(const EndCase& c) {
    if (c.beforeStart) (this->*c.beforeStart)();
    MainWithoutInstrument window;
    int handshakes = 0;
    window.setDeviceHandshake([&handshakes](instrument::SerialPort&, const std::function<void()>&) {
        ++handshakes;
        return instrument::HandshakeDone;
    });
    ModalWatch watch(c.dialog, [](QWidget*) { ::raise(SIGTERM); });
    const int status = app::RunMainWindow(window, [&] {
        if (c.open) QTimer::singleShot(0, &window, [&] { c.open(window); });
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(watch.shown, 1) << "the dialog was shown";
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(db::DBConnection().isOpen()) << "the shutdown closed the database";
    EXPECT_EQ(script.messages(), QStringList()) << "no command went on after its dialog";
    // Ended during start-up, the program never prepares the instrument; ended
    // later, it had prepared it once.
    EXPECT_EQ(handshakes, c.open ? 1 : 0);
}

}  // namespace

TEST_P(SystemEndTest, EndsThroughTheShutdownWithTheDatabaseWhole) {
    const EndCase& c = GetParam();
    if (testing_support::IsTestRerun()) {
        runProgram(c);
        return;
    }
    makeDatabase();
    setSetting("Main", "DBFileName", defaultDatabase());
    const QString preferences = app::JoinPath(app::appContext().UserDataFolder, "Preferences.ini");
    writeIni(preferences, "Main", "WindowState", "");
    writeIni(preferences, "Main", "ConfirmExit", "1");

    using namespace std::chrono_literals;
    const testing_support::RerunResult program = testing_support::RerunTestInNewProcess(dir_.path(), 60s);

    EXPECT_EQ(program.status, 0) << program.output.toStdString();
    EXPECT_EQ(preference("WindowState"), "0") << "the shutdown saved the placement";
    EXPECT_FALSE(QFile::exists(defaultDatabase() + "-journal"));
    EXPECT_EQ(testing_db::fileState(defaultDatabase()), (QStringList{"ok", "1", "1"}));
}

INSTANTIATE_TEST_SUITE_P(WhileADialogIsOpen, SystemEndTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });
