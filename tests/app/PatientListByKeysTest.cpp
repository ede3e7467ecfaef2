// The patient roads of the main window worked with the keys alone: the
// toolbar's command reached with F10 and the arrows, then a patient reached
// with the arrows is opened, measured, edited and deleted without the pointer.
#include "app/DatabaseConnection.h"
#include "app/frmMain.h"
#include "core/AppContext.h"
#include "patients/windows/frmSelectPatient.h"
#include "tests/app/MainWithoutInstrument.h"
#include "tests/app/ModalWatch.h"
#include "tests/app/StartupFixture.h"
#include "tests/session/NotRespondingText.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/PersonKeys.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

#include <functional>

namespace {

using testing_support::pressAsPerson;

class PatientListByKeys : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        patients = useTwoPatientDatabase();
    }
    void start() {
        ASSERT_TRUE(window.load());
        window.show();
        script.clear();
    }
    // The toolbar command pressed with the keys (F10, Right until its button
    // has them, Enter), then the steps on the patient list it shows; the steps
    // start with the keys in the list.
    void onPatientList(const char* command, const std::function<void(QWidget*)>& steps) {
        ModalWatch list("frmSelectPatient", [&](QWidget* w) {
            ASSERT_TRUE(testing_support::tabTo("lvwPatients"));
            steps(w);
            if (w->isVisible()) pressAsPerson(Qt::Key_Escape);
        });
        auto* bar = window.findChild<QToolBar*>("tlbToolBar");
        const QWidget* button = bar->widgetForAction(window.toolbarButton(command));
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

    MainWithoutInstrument window;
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
    const auto children = window.mdiArea()->subWindowList();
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
    window.setMeasureTimings(timings);
    ASSERT_NO_FATAL_FAILURE(start());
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

}  // namespace
