// The patient roads of the main window worked with the keys alone: the
// toolbar's command reached with F10 and the arrows, then a patient reached
// with the arrows is opened, measured, edited and deleted without the pointer.
#include "app/DatabaseConnection.h"
#include "app/frmMain.h"
#include "core/AppContext.h"
#include "instrument/session/windows/frmMeasure.h"
#include "patients/windows/frmSelectPatient.h"
#include "tests/app/MainOnTestFolders.h"
#include "tests/app/ModalWatch.h"
#include "tests/app/StartupFixture.h"
#include "tests/session/NotRespondingText.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/EventWaits.h"
#include "tests/support/InstrumentSimulator.h"
#include "tests/support/PersonKeys.h"
#include "tests/support/RecordBuilder.h"

#include <QApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolBar>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

using testing_support::pressAsPerson;

class PatientListByKeys : public MainOnTestFolders {
protected:
    void SetUp() override {
        MainOnTestFolders::SetUp();
        patients = useTwoPatientDatabase();
    }
    // The toolbar command pressed with the keys (F10, Right until its button
    // has them, Enter), then the steps on the patient list it shows; the steps
    // start with the keys in the list, tabbed there unless the list is to put
    // them there itself.
    void onPatientList(const char* command, const std::function<void(QWidget*)>& steps, bool tabIn = true) {
        ModalWatch list("frmSelectPatient", [&](QWidget* w) {
            if (tabIn) {
                ASSERT_TRUE(testing_support::tabTo("lvwPatients"));
            } else {
                ASSERT_TRUE(testing_support::waitUntil([w] { return w->isAncestorOf(QApplication::focusWidget()); }));
                ASSERT_EQ(testing_support::focusedName(), "lvwPatients") << "the list opens with the keys in it";
            }
            steps(w);
            if (w->isVisible()) pressAsPerson(Qt::Key_Escape);
        });
        auto* bar = window->findChild<QToolBar*>("tlbToolBar");
        const QWidget* button = bar->widgetForAction(window->toolbarButton(command));
        ASSERT_TRUE(pressAsPerson(Qt::Key_F10));
        for (int press = 0; press < 8 && QApplication::focusWidget() != button; ++press)
            ASSERT_TRUE(pressAsPerson(Qt::Key_Right));
        ASSERT_EQ(QApplication::focusWidget(), button) << "the keys are on " << testing_support::focusedName().toStdString();
        ASSERT_TRUE(pressAsPerson(Qt::Key_Return));
        EXPECT_EQ(list.shown, 1);
    }
    QString patientName(int patientId) {
        auto row = testing_db::rowsOf(db::DBConnection(), "SELECT Name FROM Patients WHERE PatientID = ?", {patientId});
        return row.isEOF() ? QStringLiteral("(deleted)") : row.field("Name").toString();
    }

    TwoPatients patients;  // the list: "Doe, Jane", then "Roe, John"
};

// Tabbing in leaves the keys on Doe unchosen; Down chooses Roe, Enter opens him.
TEST_F(PatientListByKeys, DownAndEnterOpenTheMeasuresOfThePatientReached) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto downAndEnter = [](QWidget*) {
        ASSERT_TRUE(pressAsPerson(Qt::Key_Down));
        ASSERT_TRUE(pressAsPerson(Qt::Key_Return));
    };
    ASSERT_NO_FATAL_FAILURE(onPatientList("open", downAndEnter));
    QApplication::processEvents();
    const auto children = window->mdiArea()->subWindowList();
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children.front()->widget()->objectName(), "frmViewMeasurements");
    EXPECT_EQ(app::appContext().CurrentPatientID, patients.measured);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
}

// Roe renamed in the editor with F2, Doe deleted with Delete, Roe measured
// with Enter; the instrument, a silent port, then says it does not respond.
TEST_F(PatientListByKeys, F2DeleteAndEnterEditDeleteAndMeasureThePatientsReached) {
    PseudoTerminal terminal;
    ASSERT_FALSE(terminal.device().isEmpty());
    mapPort(3, terminal.device());
    MeasureTimings timings;
    timings.link.replyTimeOutMs = 300;
    timings.link.quietMs = 50;
    ASSERT_NO_FATAL_FAILURE(start(timings));
    script.answer(app::MsgResult::Yes);  // to the delete's question
    const auto editDeleteAndMeasure = [](QWidget* list) {
        ModalWatch editor("frmEdit", [](QWidget*) {
            ASSERT_TRUE(testing_support::tabTo("txtFirstName"));
            ASSERT_TRUE(testing_support::typeAsPerson("jack"));
            ASSERT_TRUE(testing_support::tabTo("cmdOK"));
            ASSERT_TRUE(pressAsPerson(Qt::Key_Space));
        });
        ASSERT_TRUE(pressAsPerson(Qt::Key_Down));
        ASSERT_TRUE(pressAsPerson(Qt::Key_F2));
        ASSERT_EQ(editor.shown, 1);
        // The window manager gives the list its activation back once the
        // editor has gone.
        QApplication::setActiveWindow(list);
        ASSERT_EQ(testing_support::focusedName(), "lvwPatients");
        ASSERT_TRUE(pressAsPerson(Qt::Key_Home));
        ASSERT_TRUE(pressAsPerson(Qt::Key_Delete));
        ASSERT_TRUE(pressAsPerson(Qt::Key_End));
        ASSERT_TRUE(pressAsPerson(Qt::Key_Return));
    };
    ASSERT_NO_FATAL_FAILURE(onPatientList("measure", editDeleteAndMeasure));
    EXPECT_EQ(patientName(patients.measured).toStdString(), "Roe, Jack");
    EXPECT_EQ(patientName(patients.unmeasured).toStdString(), "(deleted)");
    EXPECT_EQ(app::appContext().CurrentPatientID, patients.measured) << "Roe is measured";
    EXPECT_EQ(script.messages(),
              (QStringList{"Are you sure you want to delete the patient named \"Doe, Jane\"?",
                           session_tests::NotResponding}));
}

// A key pressed on the patient list a toolbar command shows, and the caption
// of the list's confirm button in that command's mode.
struct RowKeyCase {
    const char* command;
    Qt::Key key;
    const char* confirm;
};
void PrintTo(const RowKeyCase& c, std::ostream* out) {
    *out << c.command << " " << QKeySequence(c.key).toString().toStdString();
}

// A new practice's first day: one patient, none remembered. A fresh start for
// each case, for the list remembers the patient last chosen.
class OnePatientListByKeys : public PatientListByKeys, public ::testing::WithParamInterface<RowKeyCase> {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        roe = useOnePatientDatabase();
    }
    int roe = 0;
};

// Tabbing in puts the keys on the only row without choosing it, and the
// confirm button is greyed; any key that goes along the rows chooses it
// there, as on a desktop list, and puts Open or Measure in use.
TEST_P(OnePatientListByKeys, ARowKeyChoosesTheOnlyPatient) {
    ASSERT_NO_FATAL_FAILURE(start());
    const RowKeyCase& c = GetParam();
    bool greyedOnTabbingIn = false;
    bool inUse = false;
    QString caption;
    int chosen = 0;
    ASSERT_NO_FATAL_FAILURE(onPatientList(c.command, [&](QWidget* list) {
        auto* confirm = list->findChild<QPushButton*>("cmdOpen");
        greyedOnTabbingIn = !confirm->isEnabled();
        ASSERT_TRUE(pressAsPerson(c.key));
        inUse = confirm->isEnabled();
        caption = confirm->text();
        chosen = static_cast<frmSelectPatient*>(list)->PatientID();
    }));
    EXPECT_TRUE(greyedOnTabbingIn);
    EXPECT_TRUE(inUse);
    EXPECT_EQ(caption.toStdString(), c.confirm);
    EXPECT_EQ(chosen, roe);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    OpenAndMeasure, OnePatientListByKeys,
    ::testing::Values(RowKeyCase{"open", Qt::Key_Down, "Open"}, RowKeyCase{"open", Qt::Key_Up, "Open"},
                      RowKeyCase{"open", Qt::Key_Home, "Open"}, RowKeyCase{"open", Qt::Key_End, "Open"},
                      RowKeyCase{"measure", Qt::Key_Down, "Measure"}, RowKeyCase{"measure", Qt::Key_Up, "Measure"},
                      RowKeyCase{"measure", Qt::Key_Home, "Measure"}, RowKeyCase{"measure", Qt::Key_End, "Measure"}),
    [](const ::testing::TestParamInfo<RowKeyCase>& info) {
        return std::string(info.param.command) + QKeySequence(info.param.key).toString().toStdString();
    });

// The list's first use, no patient chosen before: the keys are in the list
// as it opens, a name typed at once chooses the row it finds, Enter ends the
// search and Enter opens that patient, with a fit instrument at the port.
class TypedNameListByKeys : public PatientListByKeys, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        PatientListByKeys::SetUp();
        ASSERT_TRUE(instrument.isOpen());
        instrument.actAsFitInstrument(81, testing_support::RecordBuilder().message());
        mapPort(3, instrument.devicePath());
        setSetting("Device", "Port", "3");
    }
    testing_support::InstrumentSimulator instrument;
};

TEST_P(TypedNameListByKeys, ANameTypedThenEnterAndEnterOpenThePatientFound) {
    MeasureTimings timings;
    timings.link.replyTimeOutMs = static_cast<int>(testing_support::kHangGuard.count());
    timings.link.quietMs = 60;
    ASSERT_NO_FATAL_FAILURE(start(timings));
    const std::string command = GetParam();
    ASSERT_NO_FATAL_FAILURE(onPatientList(
        command.c_str(),
        [](QWidget*) {
            ASSERT_TRUE(testing_support::typeAsPerson("ro"));
            ASSERT_TRUE(pressAsPerson(Qt::Key_Return));
            ASSERT_TRUE(pressAsPerson(Qt::Key_Return));
        },
        false));
    EXPECT_EQ(app::appContext().CurrentPatientID, patients.measured);
    if (command == "open") {
        QApplication::processEvents();
        const auto children = window->mdiArea()->subWindowList();
        ASSERT_EQ(children.size(), 1);
        EXPECT_EQ(children.front()->widget()->objectName(), "frmViewMeasurements");
    } else {
        frmMeasure* panel = window->measuringPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->PatientName.toStdString(), "Roe, John");
    }
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
}

// A name that finds nobody, as a new patient's does, though its first letters
// found Smith: Enter ends the search and Enter then opens nothing, neither
// Smith's measures nor a session under his name; the list waits.
TEST_P(TypedNameListByKeys, ANameThatFindsNobodyThenEnterAndEnterOpenNothing) {
    MeasureTimings timings;
    timings.link.replyTimeOutMs = static_cast<int>(testing_support::kHangGuard.count());
    timings.link.quietMs = 60;
    ASSERT_NO_FATAL_FAILURE(start(timings));
    testing_db::addPatient(db::DBConnection(), "Smith, John");
    bool listWaits = false;
    ASSERT_NO_FATAL_FAILURE(onPatientList(
        GetParam(),
        [&listWaits](QWidget* list) {
            ASSERT_TRUE(testing_support::typeAsPerson("smx"));
            ASSERT_TRUE(pressAsPerson(Qt::Key_Return));
            ASSERT_TRUE(pressAsPerson(Qt::Key_Return));
            listWaits = list->isVisible();
        },
        false));
    EXPECT_TRUE(listWaits) << "Enter, Enter ended the list";
    QApplication::processEvents();
    if (const frmMeasure* panel = window->measuringPanel()) {
        ADD_FAILURE() << "a session opened under " << panel->PatientName.toStdString();
    }
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty()) << "a window opened";
    EXPECT_EQ(app::appContext().CurrentPatientID, 0);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(OpenAndMeasure, TypedNameListByKeys, ::testing::Values("open", "measure"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
