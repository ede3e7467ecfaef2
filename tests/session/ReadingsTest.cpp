// Readings over the simulated instrument: the measuring loop's runs, the signal
// window that holds each accepted reading, and its stored row.
#include "tests/session/SessionFixture.h"

#include "database/engine/Statement.h"
#include "instrument/session/Reading.h"
#include "instrument/session/windows/SysMenu.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>

using namespace session_tests;
using Chunk = testing_support::InstrumentSimulator::Chunk;

namespace {

QList<QByteArray> tail(const QList<QByteArray>& all, qsizetype from) { return all.mid(from); }

}  // namespace

// Counts commands from the end of the opening, so the device test and the first head rest query do
// not appear in the lists the tests compare. The eye in the record has to fit the head rest: the
// tests pair 81 with R and 80 with L.
class ReadingsTest : public PanelTest {
protected:
    // Opens a patient session at the head rest and remembers where its commands begin.
    void openAt(int headrest, const QByteArray& eye) {
        sim.actAsFitInstrument(headrest, readingRecord(eye), 60);
        ASSERT_TRUE(open(patient));
        start = sim.commands().size();
    }
    [[nodiscard]] bool takeOne() { return click("cmdOneMeasure"); }
    QList<QByteArray> commands() const { return tail(sim.commands(), start); }
    qsizetype start = 0;
};

TEST_F(ReadingsTest, RunsOfReadingsAsTheInstrumentAnswers) {
    const QByteArray right = readingRecord("R");
    // One byte short, leaving 1199 bytes after the 14th comma; the panel must refuse this record.
    const QByteArray shortRecord = right.left(right.size() - 1);
    struct Case {
        const char* what;
        std::function<void(testing_support::InstrumentSimulator&)> script;
        int count;  // 1: 1X, else the multi-reading button with MaxMeasures = count
        int rows;
        const char* status;  // lblMeasureStatusR, written when a record arrives
        int rightCount;
        int sessionCounter;
        QStringList messages;
        QList<QByteArray> commands;
    };
    // The head rest is asked before and after each reading.
    const QList<QByteArray> one = {"headrest", "remotemeas", "headrest"};
    // A run of three repeats that trio three times, with remotemeasnohome for all but the last
    // reading and remotemeas for the last. SessionCounter starts at 1 and rises by one per
    // accepted reading, so three end at 4. After 65 the eye's count is 0 and homepos is sent;
    // after 99 the count stays at 1 although no row was added.
    const Case cases[] = {
        {"1X at the right eye", nullptr, 1, 1, "1 of 4", 1, 2, {}, one},
        {"a run of three", nullptr, 3, 3, "3 of 3", 3, 4, {},
         {"headrest", "remotemeasnohome", "headrest", "headrest", "remotemeasnohome", "headrest", "headrest",
          "remotemeas", "headrest"}},
        {"start and record in one reply (126)",
         [&](auto& s) { s.answer("remotemeas", {{10, "code,62\rcode,64," + right}}); }, 1, 1, "1 of 4", 1, 2, {}, one},
        {"65: no measurement", [](auto& s) { s.answer("remotemeas", "code,65\r", 10); }, 1, 0, "0 of 4", 0, 1,
         {"No measurement taken."}, {"headrest", "remotemeas", "homepos", "headrest"}},
        {"127: started, then no measurement", [](auto& s) { s.answer("remotemeas", "code,62\rcode,65\r", 10); }, 1,
         0, "0 of 4", 0, 1, {"No measurement taken."}, {"headrest", "remotemeas", "homepos", "headrest"}},
        {"99 ends the run silently and the count stays",
         [](auto& s) { s.answer("remotemeas", "code,99\r", 10); }, 1, 0, "0 of 4", 1, 1, {}, {"headrest", "remotemeas"}},
        {"1199 bytes after the 14th comma",
         [&](auto& s) { s.answer("remotemeas", {{10, "code,62\r"}, {40, "code,64," + shortRecord}}); }, 1, 0,
         "0 of 4", 0, 1, {"Error in data stream."}, {"headrest", "remotemeas"}},
        {"the head rest in the centre", [](auto& s) { s.answer("headrest", "code,82\r", 10); }, 1, 0, "0 of 4", 0, 1,
         {"ERROR:\tThe Forehead Rest has been moved after the reading was started.\n\tMove Forehead Rest fully "
          "LEFT or RIGHT and try again."},
         {"headrest", "headrest"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings are written before the panel opens. A 1X case empties the file, so the count of
        // 3 from the earlier case does not carry over and the status reads "of 4".
        if (c.count > 1) writeSetting("Main", "MaxMeasures=" + QByteArray::number(c.count));
        else writeRaw(settingsPath(), "");
        openAt(81, "R");
        // Scripted only after the opening, which asks for the head rest itself and would otherwise
        // use up the one-time code,82 answer of the last case.
        if (c.script) c.script(sim);
        prompts.clear();
        ASSERT_TRUE(click(c.count > 1 ? "cmdMultiMeasure" : "cmdOneMeasure"));
        ASSERT_TRUE(waitFor([&] { return panel && panel->bIdle; }));
        // The command list is compared only once the simulator has caught up with what the panel
        // sent.
        ASSERT_TRUE(sim.catchUp());
        EXPECT_EQ(rows("lvwNCTMeasuresRight"), c.rows);
        EXPECT_EQ(control<QLabel>("lblMeasureStatusR")->text(), c.status);
        EXPECT_EQ(panel->RightCount, c.rightCount);
        EXPECT_EQ(panel->SessionCounter, c.sessionCounter);
        EXPECT_EQ(prompts.messages(), c.messages);
        EXPECT_EQ(commands(), c.commands);
        // Each accepted reading has one row, one signal window and one session entry; a refused
        // one leaves none of them.
        EXPECT_EQ(panel->signalWindows().size(), c.rows);
        EXPECT_EQ(panel->measuringSession().count(), c.rows);
        if (c.rows > 0) {
            const QTreeWidgetItem* row = control<QTreeWidget>("lvwNCTMeasuresRight")->topLevelItem(0);
            EXPECT_EQ(row->text(0), "1");
            EXPECT_EQ(panel->signalWindows()[0]->windowTitle(), "Measure #1 - Eye: R");
            EXPECT_TRUE(control("cmdDone")->isEnabled());
        }
        panel->unloadPanel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ReadingsTest, AFifthReadingOfAnEyeIsRefusedAndTheCountStays) {
    openAt(81, "R");
    // Puts the eye at its maximum without taking four readings. The next attempt still raises
    // RightNumber to 5, but RightCount stays at 4 and only the head rest is asked, so the refusal
    // comes before the instrument is told to measure.
    panel->RightCount = 4;
    panel->RightNumber = 4;
    ASSERT_TRUE(takeOne());
    ASSERT_TRUE(waitFor([&] { return panel->bIdle; }));
    EXPECT_EQ(prompts.messages(), QStringList{"You have reached the maximum number of measurements for the RIGHT eye."});
    EXPECT_EQ(panel->RightCount, 4);
    EXPECT_EQ(panel->RightNumber, 5);
    EXPECT_EQ(commands(), QList<QByteArray>{"headrest"});
}

TEST_F(ReadingsTest, ACloseRequestDuringAReadingCancelsItAndKeepsTheEarlierReadings) {
    openAt(81, "R");
    ASSERT_TRUE(takeOne());
    ASSERT_TRUE(waitFor([&] { return rows("lvwNCTMeasuresRight") == 1 && panel->bIdle; }));
    // The first reading's exchange has to be over before the answer to remotemeas changes.
    ASSERT_TRUE(sim.catchUp());
    sim.setStandingAnswer("remotemeas", {{10, "code,62\r"}});  // the reading never ends
    // The close request comes once the panel shows the reading started.
    testing_support::OnceDuringWaits closeRequest([&] {
        // Runs inside the waits of the second reading: false means try again later, true ends it,
        // so one close request is made. close returns false because the panel cancels the reading
        // instead of closing.
        if (status.panels.value(1) != "Reading started...") return false;
        EXPECT_FALSE(panel->close());
        return true;
    });
    ASSERT_TRUE(takeOne());
    ASSERT_TRUE(waitFor([&] { return panel->bIdle; }));
    EXPECT_EQ(prompts.messages(), QStringList{"Measurement cancelled by the user."});
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(rows("lvwNCTMeasuresRight"), 1);
    EXPECT_EQ(panel->RightCount, 1);
    EXPECT_TRUE(commands().contains("homepos"));
    // Idle again, the usual rule holds: the user is asked.
    prompts.answer(app::MsgResult::No);
    EXPECT_FALSE(panel->close());
    EXPECT_EQ(prompts.messages().last(), "Are you sure you want to cancel?\nThe measurements will be not saved.");
}

TEST_F(ReadingsTest, AUsersCloseOfASessionWindowIsRefusedAndTheOwnersGoesThrough) {
    openAt(80, "L");
    ASSERT_TRUE(takeOne());
    ASSERT_TRUE(waitFor([&] { return rows("lvwNCTMeasuresLeft") == 1 && panel->bIdle; }));
    // QPointer turns null when the window is destroyed, which the last check of this test relies
    // on.
    QPointer<frmViewSignal> window = panel->signalWindows().value(0);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Measure #1 - Eye: L");
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    QTest::keyClick(window, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(window->isVisible()) << "Ctrl+F4 does not close it";
    // Starts as true so that a menu without a Close entry fails the check instead of passing it.
    bool closeItemEnabled = true;
    for (QAction* a : window->systemMenu()->actions())
        if (a->shortcut() == QKeySequence(QKeySequence::Close)) closeItemEnabled = a->isEnabled();
    EXPECT_FALSE(closeItemEnabled);
    SysMenu again;  // twice is harmless
    again.setWindow(window);
    again.setEnableCloseButton(false);
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->findChild<QPushButton*>("cmdClose")->isVisible());
    // unload is the owner's way out and is not held back as close is; the window goes through a
    // deferred delete, which has to be forced before looking at the pointer.
    window->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(ReadingsTest, NegativeCHAndHighIOPgReadingsStayInTheSession) {
    const auto reading = testing_support::syntheticReading();
    analysis::Calibration negativeCH = reading.calibration;
    // Raising b_ABC pushes CH below zero; the reading is kept, with CH held at 0 and WS at 0.11.
    negativeCH.b_ABC = 200;
    analysis::Calibration high = reading.calibration;
    // Both offsets go to -40 to lift IOPg beyond 60, and the reading is kept although the prompt
    // says it is out of scale.
    high.b_K6 = -40;
    high.b_K7 = -40;
    struct Case { const char* what; analysis::Calibration c; QStringList messages; };
    const Case cases[] = {{"negative CH", negativeCH, {}}, {"IOPg of 70", high, {"Values out of scale"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.actAsFitInstrument(81, readingRecord("R", &c.c), 60);
        ASSERT_TRUE(open(patient));
        prompts.clear();
        ASSERT_TRUE(takeOne());
        ASSERT_TRUE(waitFor([&] { return panel->bIdle && rows("lvwNCTMeasuresRight") == 1; }));
        // Refers into the panel's session, so it must not be used after unloadPanel.
        const session::Reading& r = *panel->measuringSession().readings().at(0);
        if (c.messages.isEmpty()) {
            EXPECT_EQ(r.CH, 0.0f);
            EXPECT_EQ(r.WS, 0.11f);
        } else {
            EXPECT_GT(r.IOPg, 60.0f);
        }
        // Only as many prompts as expected are compared; later ones are not held against the case.
        EXPECT_EQ(prompts.messages().mid(0, c.messages.size()), c.messages) << prompts.messages().join("|").toStdString();
        EXPECT_EQ(r.Pressure_String, r.PressureStr());
        // 399 commas separate 400 samples.
        EXPECT_EQ(r.Pressure_String.count(','), 399);
        EXPECT_FALSE(r.Pressure_String.contains(' '));
        panel->unloadPanel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ReadingsTest, SaveMeasureStoresAll35FieldsOfTheReading) {
    openAt(81, "R");
    ASSERT_TRUE(takeOne());
    ASSERT_TRUE(waitFor([&] { return panel->bIdle && rows("lvwNCTMeasuresRight") == 1; }));
    frmViewSignal* window = panel->signalWindows().value(0);
    // A reference to the window's own reading, so the edits below are what SaveMeasure writes.
    session::Reading& r = window->measure();
    r.PatientID = patient;
    r.MeasureNumber = 3;
    r.BestWeighted = true;
    r.CCTAvg = 540;
    r.PressureCurve[5].Y = 1023;  // a sample above the graph's maximum, once drawn
    window->redraw();
    ASSERT_EQ(window->SaveMeasure(), 0);
    db::Statement st(db, "SELECT * FROM Measures");
    ASSERT_TRUE(st.next());
    // The row keeps whole seconds, so the milliseconds are taken off first: 10:15:30.250 is
    // compared as 10:15:30.000.
    EXPECT_EQ(st.value("MeasureDate").toDateTime(), r.MeasureDate.addMSecs(-r.MeasureDate.time().msec()));
    EXPECT_EQ(st.value("SessionDate").toDateTime(), panel->SessionDate());
    EXPECT_EQ(st.value("MeasureNumber").toInt(), 3);
    EXPECT_EQ(st.value("PatientID").toInt(), patient);
    EXPECT_EQ(st.text(st.columnIndex("Eye")), "R");
    EXPECT_EQ(st.text(st.columnIndex("VTNSerialNumber")), "VT1234567");
    EXPECT_EQ(st.text(st.columnIndex("VTNSoftware")), "3.02.1");
    EXPECT_EQ(st.text(st.columnIndex("PCSoftware")), "5.02") << "version 5.2: major plus minor over 100";
    // The coefficients are cast to float because the row holds them in single precision; comparing
    // the uncast values could fail on rounding alone.
    const struct { const char* field; double value; } numbers[] = {
        {"IOPG", r.IOPg}, {"IOPCC", r.IOPCC}, {"CRF", r.CRF}, {"CCTAvg", 540}, {"CCTLowest", r.CCTLowest},
        {"CCTSD", r.CCTSD}, {"CH", r.CH}, {"TimeIn", r.TimeIn}, {"TimeOut", r.TimeOut},
        {"TearFilmValue", r.TearFilmValue}, {"m_K6", float(r.m_K6)}, {"b_K6", float(r.b_K6)},
        {"m_K7", float(r.m_K7)}, {"b_K7", float(r.b_K7)}, {"iop_cc_coef", float(r.iop_cc_coef)},
        {"crf_coef", float(r.crf_coef)}, {"m_ABC", float(r.m_ABC)}, {"b_ABC", float(r.b_ABC)},
        {"m_ABC_Out", float(r.m_ABC_Out)}, {"b_ABC_Out", float(r.b_ABC_Out)}, {"b_PP", float(r.b_PP)},
        {"QualityIndex", r.WS}};
    for (const auto& n : numbers) EXPECT_EQ(st.value(n.field).toDouble(), n.value) << n.field;
    EXPECT_EQ(st.text(st.columnIndex("VTN_Generation")), "K7");
    EXPECT_TRUE(st.value("BestWeighted").toBool());
    EXPECT_EQ(st.text(st.columnIndex("Indexes")), r.Indexes);
    EXPECT_EQ(r.Indexes.count(',') + 1, 37);
    const QString pressure = st.text(st.columnIndex("Pressure"));
    EXPECT_EQ(pressure, r.PressureStr());
    // The sample set above comes back uncut: drawing a curve that exceeds the graph must not alter
    // the stored data.
    EXPECT_EQ(pressure.split(',').at(5), "1023");
    EXPECT_EQ(st.text(st.columnIndex("Applanation")), r.Appl_String);
    // A single row: taking the reading had stored nothing, only SaveMeasure did.
    EXPECT_FALSE(st.next());
}
