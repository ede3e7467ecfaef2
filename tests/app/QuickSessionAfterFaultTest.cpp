// A quick session kept after its instrument was lost, saved through the main
// window's patient list: leaving the list without a patient hands the panel
// back without waking the idle poll, which would find the port gone again.
#include "app/DatabaseConnection.h"
#include "database/MeasurementDatabase.h"
#include "tests/app/ModalWatch.h"
#include "tests/app/PatientListSteps.h"
#include "tests/app/QuickSession.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/DatabaseFiles.h"

#include <QCoreApplication>
#include <QMdiSubWindow>

#include <functional>
#include <string>

namespace {

const std::string PortError = "Error while accessing the serial port.\n\nPlease check the serial port connection.";
const std::string SaveQuestion = "Do you wish to save this data?";

}  // namespace

class QuickSessionAfterFaultTest : public QuickSessionTest {
protected:
    std::string messages() const { return script.messages().join(" | ").toStdString(); }
    QPushButton* panelButton(const char* name) const {
        return main.measuringPanel()->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Done, Yes to the save question, then the steps on the patient list.
    [[nodiscard]] bool doneOnTheList(const std::function<void(QWidget*)>& onList) {
        script.answer(app::MsgResult::Yes);
        ModalWatch list("frmSelectPatient", onList);
        if (!testing_support::clickAsPerson(panelButton("cmdDone"))) return false;
        EXPECT_EQ(list.shown, 1);
        return list.shown == 1;
    }
};

// Unplugged after two readings, the session stays with them; Done, Yes and
// Cancel on the patient list keep it open without a second port message
// while the idle poll would have run many times, and a second Done saves it
// to the patient then chosen.
TEST_F(QuickSessionAfterFaultTest, CancelOnThePatientListBringsNoSecondPortMessage) {
    testing_db::Folder files;
    testing_db::createSeeded(files.file("vtn.mdb"), db::DBConnection());
    const int patient = testing_db::addPatient(db::DBConnection(), "Doe, Jane");
    MeasureTimings timings;
    timings.link.replyTimeOutMs = static_cast<int>(testing_support::kHangGuard.count());
    timings.link.quietMs = 60;
    timings.homeWaitSeconds = 0.05f;
    main.setMeasureTimings(timings);
    sim.actAsFitInstrument(81, session_tests::readingRecord("R"), 60);
    quickMeasure();
    ASSERT_TRUE(takeReading(1));
    ASSERT_TRUE(takeReading(2));
    script.clear();
    sim.hangUp();
    ASSERT_TRUE(testing_support::waitUntil([this] { return !script.messages().isEmpty(); }));
    ASSERT_FALSE(panelButton("cmdOneMeasure")->isEnabled());

    ASSERT_TRUE(doneOnTheList([](QWidget* list) { clickButton(list, "cmdCancel"); }));
    testing_support::letTimersDueWithin(timings.idleIntervalMs * 10);
    EXPECT_EQ(messages(), PortError + " | " + SaveQuestion);
    ASSERT_NE(main.measuringPanel(), nullptr) << "the session stays";
    EXPECT_EQ(main.measuringPanel()->measuringSession().count(), 2);
    EXPECT_FALSE(panelButton("cmdOneMeasure")->isEnabled());
    EXPECT_FALSE(panelButton("cmdMultiMeasure")->isEnabled());

    ASSERT_TRUE(doneOnTheList(openPatientFromList(patient)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main.measuringPanel(), nullptr);
    const QList<QMdiSubWindow*> children = main.mdiArea()->subWindowList();
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children[0]->widget()->objectName().toStdString(), "frmViewMeasurements");
    EXPECT_EQ(messages(), PortError + " | " + SaveQuestion + " | " + SaveQuestion);
    EXPECT_TRUE(main.close());
    db::CloseMeasurementDatabase(db::DBConnection());
}
