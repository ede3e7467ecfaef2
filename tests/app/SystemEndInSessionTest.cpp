// The system ending the program (SIGTERM: a logout, a shutdown) while a
// patient's measuring session holds readings that are not saved and the
// panel's cancel question is open: asked by the system's first request, or by
// the user's Cancel. An end request while the question is open answers it as
// Yes would: the readings are dropped, no second copy of the question comes,
// and the program ends with status 0.
//
// The program runs in a new start of the test program with real message
// windows and a stand-in instrument on a pseudo-terminal of its own; the run
// sends itself the signals.
#include "app/DatabaseConnection.h"
#include "app/MainLoop.h"
#include "app/frmMain.h"
#include "database/engine/Statement.h"
#include "tests/app/MainWithoutInstrument.h"
#include "tests/app/ModalWatch.h"
#include "tests/app/PatientListSteps.h"
#include "tests/app/StartupFixture.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/EventWaits.h"
#include "tests/support/InstrumentSimulator.h"
#include "widgets/WindowPrompts.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <csignal>

namespace {

const QString Patient = QStringLiteral("Doe, Jane");
const QString CancelQuestion = QStringLiteral("Are you sure you want to cancel?\nThe measurements will be not saved.");

int patientId() {
    db::Statement st(db::DBConnection(), "SELECT PatientID FROM Patients WHERE Name = ?");
    st.bind(1, Patient);
    return st.next() ? st.value(0).toInt() : 0;
}

// Notes every message window that comes on the screen, and the most that were
// on it at once; `onFirst` runs once the first one is up.
class MessageWindows : public QObject {
public:
    explicit MessageWindows(std::function<void()> onFirst) : onFirst_(std::move(onFirst)) {
        qApp->installEventFilter(this);
    }
    ~MessageWindows() override { qApp->removeEventFilter(this); }
    QStringList texts;
    int mostAtOnce = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box || e->type() != QEvent::Show) return false;
        texts.append(box->text());
        shown_.append(box);
        const auto onScreen = std::count_if(shown_.begin(), shown_.end(),
                                            [](const QPointer<QMessageBox>& b) { return b && b->isVisible(); });
        mostAtOnce = std::max(mostAtOnce, static_cast<int>(onScreen));
        if (texts.size() == 1) QTimer::singleShot(0, onFirst_);
        return false;
    }

private:
    std::function<void()> onFirst_;
    QList<QPointer<QMessageBox>> shown_;
};

struct QuestionCase {
    const char* name;
    // After one reading: what opens the question.
    bool byCancelButton;
};

void PrintTo(const QuestionCase& c, std::ostream* out) { *out << c.name; }

const QuestionCase Cases[] = {
    {"AskedByTheSystemEnd", false},
    {"AskedByCancel", true},
};

class SystemEndInSession : public StartupTest, public ::testing::WithParamInterface<QuestionCase> {
protected:
    void makeDatabase() {
        db::Database file;
        testing_db::createSeeded(defaultDatabase(), file);
        testing_db::addPatient(file, Patient);
        ASSERT_EQ(file.Execute("UPDATE Version SET Major = 5, Minor = 2"), 0);
        file.Close();
    }

    // Measure, the patient from the list, one reading with the panel's own
    // button; then the question.
    void measureAndAsk(frmMain& window, const QuestionCase& c) {
        ModalWatch list("frmSelectPatient", openPatientFromList(patientId()));
        window.toolbarButton(QStringLiteral("measure"))->trigger();
        frmMeasure* panel = window.measuringPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->bIdle && panel->bDeviceReady);
        ASSERT_TRUE(testing_support::clickAsPerson(panel->findChild<QPushButton*>("cmdOneMeasure")));
        testing_support::waitUntil([panel] { return panel->bIdle && panel->measuringSession().count() == 1; });
        ASSERT_EQ(panel->measuringSession().count(), 1);
        if (c.byCancelButton) ASSERT_TRUE(testing_support::clickAsPerson(panel->findChild<QPushButton*>("cmdCancel")));
        else ::raise(SIGTERM);
    }

    // In the new start: the program runs until the signals end it.
    void runProgram(const QuestionCase& c) {
        testing_support::InstrumentSimulator sim;
        ASSERT_TRUE(sim.isOpen());
        sim.actAsFitInstrument(81, session_tests::readingRecord("R"));
        mapPort(3, sim.devicePath());
        setSetting("Device", "Port", "3");
        app::WindowPrompts windows(app::forms());
        app::setPrompts(&windows);

        MainWithoutInstrument window;
        MeasureTimings timings;  // the stand-in answers at once
        timings.link.quietMs = 60;
        timings.homeWaitSeconds = 0.05f;
        timings.headrestPauseSeconds = 0.03f;
        window.setMeasureTimings(timings);
        QElapsedTimer sinceRequest;
        MessageWindows messages([&sinceRequest] {
            sinceRequest.start();
            ::raise(SIGTERM);
        });
        const int status = app::RunMainWindow(
            window, [&] { QTimer::singleShot(0, &window, [&] { measureAndAsk(window, c); }); });
        const qint64 endedAfter = sinceRequest.isValid() ? sinceRequest.elapsed() : -1;
        app::setPrompts(&script);

        EXPECT_EQ(status, 0);
        EXPECT_EQ(messages.texts, QStringList{CancelQuestion}) << "one question, one copy";
        EXPECT_EQ(messages.mostAtOnce, 1);
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(db::DBConnection().isOpen()) << "the shutdown closed the database";
        EXPECT_GE(endedAfter, 0);
        EXPECT_LT(endedAfter, 10000) << "the system gives a program a few seconds";
    }
};

}  // namespace

TEST_P(SystemEndInSession, ARequestWhileTheQuestionIsOpenAnswersItAndEndsWithoutSaving) {
    const QuestionCase& c = GetParam();
    if (testing_support::IsTestRerun()) {
        runProgram(c);
        return;
    }
    makeDatabase();
    setSetting("Main", "DBFileName", defaultDatabase());
    // The system's end never asks the quit question.
    writeIni(app::JoinPath(app::appContext().UserDataFolder, "Preferences.ini"), "Main", "ConfirmExit", "1");

    using namespace std::chrono_literals;
    const testing_support::RerunResult program = testing_support::RerunTestInNewProcess(dir_.path(), 60s);

    EXPECT_EQ(program.status, 0) << program.output.toStdString();
    EXPECT_EQ(preference("WindowState"), "0") << "the shutdown saved the placement";
    EXPECT_FALSE(QFile::exists(defaultDatabase() + "-journal"));
    EXPECT_EQ(testing_db::fileState(defaultDatabase()), (QStringList{"ok", "1", "0"})) << "no reading stored";
}

INSTANTIATE_TEST_SUITE_P(WhileTheCancelQuestionIsOpen, SystemEndInSession, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<QuestionCase>& info) { return std::string(info.param.name); });
