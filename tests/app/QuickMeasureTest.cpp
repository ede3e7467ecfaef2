// The main window's Quick Measure command and its measuring panel dock.
#include "app/DatabaseConnection.h"
#include "app/frmMain.h"
#include "tests/app/QuickSession.h"
#include "tests/app/WhereTheKeysAre.h"
#include "core/AppContext.h"
#include "database/MeasurementDatabase.h"
#include "database/engine/Database.h"
#include "instrument/SerialPort.h"
#include "instrument/session/Reading.h"
#include "instrument/session/windows/frmViewSignal.h"
#include "tests/app/ModalSteps.h"
#include "tests/app/ModalWatch.h"
#include "tests/app/PatientListSteps.h"
#include "tests/session/NotRespondingText.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/CsvReader.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/InstrumentSimulator.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"
#include "tests/support/RecordBuilder.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SettingsTestFolder.h"
#include "tests/support/WindowManagerStandIn.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

class QuickMeasureTest : public QuickSessionTest {
protected:
    // A quick session opened by the mouse on a fit instrument whose head rest
    // stands at the right eye; true when the panel is up.
    [[nodiscard]] bool openRightEyeSession() {
        sim.actAsFitInstrument(81, session_tests::readingRecord("R"), 60);
        return openQuickSessionByMouse();
    }
    // A right-eye session whose first reading Space on 1X took, the keys left there.
    [[nodiscard]] bool openWithAReadingBySpace() {
        return openRightEyeSession() && testing_support::tabTo("cmdOneMeasure") && spaceTakesReading(1);
    }
    // The instrument's head rest stands at the eye ("R", "L") from now on, and
    // its readings are of that eye.
    void measureAt(const QByteArray& eye) {
        sim.setStandingAnswer("headrest", {{10, eye == "L" ? "code,80\r" : "code,81\r"}});
        const QList<testing_support::InstrumentSimulator::Chunk> reading = {
            {10, "code,62\r"}, {60, "code,64," + session_tests::readingRecord(eye)}};
        sim.setStandingAnswer("remotemeas", reading);
        sim.setStandingAnswer("remotemeasnohome", reading);
    }
    // The panel unloaded by the program, whatever the test left it doing.
    void closePanel() {
        if (main.measuringPanel()) main.measuringPanel()->unloadPanel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Esc, as a person presses it on whatever has the focus; true when it
    // cancelled the session.
    [[nodiscard]] bool escCancels() {
        if (!testing_support::pressAsPerson(Qt::Key_Escape)) return false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return main.measuringPanel() == nullptr && main.toolbarButton("measure")->isEnabled();
    }
    // The instrument reports its head rest of its own accord; true once the
    // panel shows the label and is idle again.
    [[nodiscard]] bool headrestReport(const QByteArray& code, const QString& label) {
        sim.send("code," + code + "\r");
        frmMeasure* panel = main.measuringPanel();
        auto* shown = panel->findChild<QLabel*>("lblHeadRestStatus");
        return testing_support::waitUntil([&] { return shown->text() == label && panel->isEnabled() && panel->bIdle; });
    }
    // The key pressed as a person presses it, with No ready for the save
    // question (a quick session's readings dropped): the questions it
    // brought. A key that starts a reading fails the test.
    std::string questionsOfAKeyStartingNoReading(Qt::Key key) {
        script.clear();
        script.answer(app::MsgResult::No);
        const qsizetype readingsAsked = sim.commands().count("remotemeas");
        EXPECT_TRUE(testing_support::pressAsPerson(key));
        EXPECT_EQ(sim.commands().count("remotemeas"), readingsAsked) << "no reading was started";
        return script.messages().join(" | ").toStdString();
    }
    // Space on the control that has the keys, then the wait for the reading;
    // false at once when the session ended or a key pressed meanwhile took
    // another reading.
    [[nodiscard]] bool spaceTakesReading(int count) {
        if (!testing_support::pressAsPerson(Qt::Key_Space)) return false;
        const auto readings = [this] {
            frmMeasure* panel = main.measuringPanel();
            return panel && panel->bIdle ? panel->measuringSession().count() : -1;
        };
        const bool ended = testing_support::waitUntil([&] { return !main.measuringPanel() || readings() >= count; });
        EXPECT_TRUE(ended && main.measuringPanel()) << "the session ended";
        EXPECT_EQ(readings(), count) << "readings taken";
        return ended && readings() == count;
    }
    // The keys pressed as a person presses them at a moment of a wait;
    // false, and the test fails, when one of them starts a reading.
    [[nodiscard]] bool pressStartingNoReading(const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>& keys) {
        const qsizetype readingsAsked = sim.commands().count("remotemeas");
        for (const auto& [key, modifiers] : keys)
            if (!testing_support::pressAsPerson(key, modifiers)) return false;
        EXPECT_EQ(sim.commands().count("remotemeas"), readingsAsked) << "a key pressed then started a reading";
        return sim.commands().count("remotemeas") == readingsAsked;
    }
};

TEST_F(QuickMeasureTest, OpensAnIdlePanelDockedBesideTheWindowAreaThatFollowsResizes) {
    sim.actAsFitInstrument(81, testing_support::RecordBuilder().message());
    app::appContext().CurrentPatientID = 7;
    quickMeasure();
    frmMeasure* panel = main.measuringPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->bDeviceReady);
    EXPECT_EQ(app::appContext().CurrentPatientID, 0);
    EXPECT_EQ(main.windowTitle(), "Veltrano - Quick mode");
    EXPECT_FALSE(main.toolbarButton("measure")->isEnabled());
    EXPECT_TRUE(script.shown().isEmpty());
    const QMdiArea* area = main.mdiArea();
    EXPECT_EQ(panel->geometry().topLeft(), area->geometry().topLeft());
    main.resize(main.width() - 100, main.height() - 120);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->height(), area->height());

    // Closing the main window goes through the panel, which takes its readings along.
    EXPECT_TRUE(main.close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main.measuringPanel(), nullptr);
}

// The panel has the keys as soon as it opens: Esc is its Cancel before any
// click or Tab has gone there, and Enter presses the button tabbed to.
TEST_F(QuickMeasureTest, ThePanelTakesTheKeysAsSoonAsItOpens) {
    const struct {
        const char* name;
        std::function<bool()> keys;
    } cases[] = {{"Esc at once", [] { return testing_support::pressAsPerson(Qt::Key_Escape); }},
                 {"Enter on Cancel", [] {
                      return testing_support::tabTo("cmdCancel") && testing_support::pressAsPerson(Qt::Key_Return);
                  }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.actAsFitInstrument(81, testing_support::RecordBuilder().message());
        ASSERT_TRUE(openQuickSessionByMouse());
        ASSERT_TRUE(main.measuringPanel()->findChild<QPushButton*>("cmdCancel")->isEnabled());
        ASSERT_TRUE(c.keys());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(main.measuringPanel(), nullptr) << "the session was cancelled";
        EXPECT_TRUE(main.toolbarButton("measure")->isEnabled());
    }
}

// Esc cancels for the whole session: the head-rest report and a reading each
// take the panel, or the whole main window, out of use while they last, and
// the keys come back to the panel with it.
TEST_F(QuickMeasureTest, EscCancelsAfterHeadRestReportsAndReadings) {
    shortenInstrumentWaits();
    const testing_support::WindowManagerStandIn windowManager;  // the floating message takes no keys
    const struct {
        const char* name;
        std::function<bool()> steps;
    } cases[] = {
        {"a head-rest report", [&] { return headrestReport("80", "LEFT EYE"); }},
        {"two head-rest reports", [&] { return headrestReport("80", "LEFT EYE") && headrestReport("81", "RIGHT EYE"); }},
        {"a reading by a click on 1X", [this] { return takeReading(1); }},
        {"a reading by Tab and Space on 1X",
         [&] { return testing_support::tabTo("cmdOneMeasure") && spaceTakesReading(1); }},
        {"two readings by Space: the keys stay on 1X",
         [&] { return testing_support::tabTo("cmdOneMeasure") && spaceTakesReading(1) && spaceTakesReading(2); }},
        {"1X tabbed to, then a centre report that takes it out of use",
         [&] { return testing_support::tabTo("cmdOneMeasure") && headrestReport("82", "CENTER"); }},
        {"a reading, then a head-rest report",
         [&] { return takeReading(1) && headrestReport("80", "LEFT EYE"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openRightEyeSession());
        ASSERT_TRUE(c.steps());
        EXPECT_TRUE(escCancels());
        closePanel();
    }
}

namespace {

// What a person sees of the session: the signal window in front, the active
// one, the rows chosen in the eyes' lists ("R2" the right eye's reading 2,
// "L1" the left eye's first) and where the keys are.
struct SessionScreen {
    QString front, active;
    QStringList chosenRows;
    QString keys;
    bool operator==(const SessionScreen&) const = default;
};

void PrintTo(const SessionScreen& s, std::ostream* os) {
    *os << "front " << s.front.toStdString() << ", active " << s.active.toStdString() << ", chosen rows "
        << s.chosenRows.join(',').toStdString() << ", keys on " << s.keys.toStdString();
}

SessionScreen screenOf(frmMain& main) {
    auto tagOf = [](QMdiSubWindow* w) {
        auto* signal = qobject_cast<frmViewSignal*>(w);
        return signal ? QStringLiteral("reading ") + signal->tag() : QStringLiteral("(none)");
    };
    SessionScreen now;
    const QList<QMdiSubWindow*> stacked = main.mdiArea()->subWindowList(QMdiArea::StackingOrder);
    now.front = tagOf(stacked.isEmpty() ? nullptr : stacked.last());
    now.active = tagOf(main.mdiArea()->activeSubWindow());
    for (const char* eye : {"Right", "Left"}) {
        auto* list = main.measuringPanel()->findChild<QTreeWidget*>(QStringLiteral("lvwNCTMeasures") + eye);
        for (const QTreeWidgetItem* row : list->selectedItems()) now.chosenRows.append(eye[0] + row->text(0));
    }
    now.keys = testing_support::focusedName();
    return now;
}

}  // namespace

// Each reading is listed with its row chosen and its signal window in front,
// and a head-rest report that takes 1X out of use leaves them so. While the
// panel waits for the instrument its controls are out of use; the keys it
// holds then must not pass on to the first signal window, which would come to
// the front and choose the first reading's row.
TEST_F(QuickMeasureTest, TheNewestReadingStaysInFrontWhileThePanelWaitsForTheInstrument) {
    shortenInstrumentWaits();
    const testing_support::WindowManagerStandIn windowManager;  // the floating message takes no keys
    ASSERT_TRUE(openRightEyeSession());
    ASSERT_TRUE(testing_support::tabTo("cmdOneMeasure"));
    for (int count = 1; count <= 3; ++count) {
        SCOPED_TRACE("reading " + std::to_string(count));
        ASSERT_TRUE(spaceTakesReading(count));
        const QString newest = QStringLiteral("reading %1").arg(count);
        const SessionScreen shown{newest, newest, {"R" + QString::number(count)}, "cmdOneMeasure"};
        EXPECT_EQ(screenOf(main), shown);
    }

    ASSERT_TRUE(headrestReport("82", "CENTER"));
    EXPECT_EQ(screenOf(main), (SessionScreen{"reading 3", "reading 3", {"R3"}, "frmMeasure"})) << "1X out of use";
    ASSERT_TRUE(headrestReport("81", "RIGHT EYE"));
    EXPECT_EQ(screenOf(main), (SessionScreen{"reading 3", "reading 3", {"R3"}, "cmdOneMeasure"})) << "1X back";
    closePanel();
}

// To the keys the panel is a window of its own, as the signal windows are:
// Tab and Shift+Tab go round its controls in use and never into a signal
// window, which would come to the front with its reading's row chosen.
TEST_F(QuickMeasureTest, TabAndShiftTabGoRoundThePanelAndLeaveTheSignalWindowsAsTheyAre) {
    shortenInstrumentWaits();
    const testing_support::WindowManagerStandIn windowManager;  // the floating message takes no keys
    ASSERT_TRUE(openRightEyeSession());
    ASSERT_TRUE(testing_support::tabTo("cmdOneMeasure"));
    ASSERT_TRUE(spaceTakesReading(1));
    ASSERT_TRUE(spaceTakesReading(2));
    const SessionScreen asTaken{"reading 2", "reading 2", {"R2"}, "cmdOneMeasure"};
    ASSERT_EQ(screenOf(main), asTaken);
    // The panel's controls in use after two readings of the right eye, in the
    // order the keys go round them.
    const QStringList ring{"cmdOneMeasure", "cmdDone", "cmdCancel", "lvwNCTMeasuresRight", "cmdNCTMeasuresRightDelete",
                           "lvwNCTMeasuresLeft"};
    QStringList backwards = ring;
    std::reverse(backwards.begin(), backwards.end());
    const struct {
        const char* keys;
        Qt::KeyboardModifiers modifiers;
        QStringList visited;
    } cases[] = {
        {"Tab", Qt::NoModifier, ring.mid(1) << ring.first()},
        {"Shift+Tab", Qt::ShiftModifier, backwards},
    };
    for (const auto& c : cases) {
        QStringList visited;
        for (qsizetype press = 0; press < ring.size(); ++press) {
            ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Tab, c.modifiers));
            visited << testing_support::focusedName();
        }
        EXPECT_EQ(visited.join(", ").toStdString(), c.visited.join(", ").toStdString()) << c.keys;
        EXPECT_EQ(screenOf(main), asTaken) << c.keys;
    }
    closePanel();
}

namespace {

// The readings whose signal windows are shown, in load order: "3,4".
QString shownReadings(frmMain& main) {
    QStringList shown;
    for (QMdiSubWindow* w : main.mdiArea()->subWindowList())
        if (auto* signal = qobject_cast<frmViewSignal*>(w); signal && signal->isVisible()) shown << signal->tag();
    return shown.join(',');
}

}  // namespace

// A row of the eyes' lists reached with the keys does what a click on it
// does: its eye's signal windows show, the other eye's give way, its own
// comes to the front, and the keys stay in the list. So the delete button
// asks about the reading in front.
TEST_F(QuickMeasureTest, ARowReachedWithTheKeysShowsItsEyesWindowsWithItsOwnInFront) {
    shortenInstrumentWaits();
    const testing_support::WindowManagerStandIn windowManager;  // the floating message takes no keys
    ASSERT_TRUE(openRightEyeSession());
    ASSERT_TRUE(takeReading(1));
    ASSERT_TRUE(takeReading(2));
    measureAt("L");
    ASSERT_TRUE(takeReading(3));
    ASSERT_TRUE(takeReading(4));
    ASSERT_EQ(screenOf(main), (SessionScreen{"reading 4", "reading 4", {"R2", "L2"}, "cmdOneMeasure"}));
    ASSERT_EQ(shownReadings(main).toStdString(), "3,4");

    const struct {
        const char* keys;
        std::function<bool()> press;
        SessionScreen screen;
        const char* shown;
    } steps[] = {
        {"Tab into the left list", [] { return testing_support::tabTo("lvwNCTMeasuresLeft"); },
         {"reading 4", "reading 4", {"R2", "L2"}, "lvwNCTMeasuresLeft"}, "3,4"},
        {"Up", [] { return testing_support::pressAsPerson(Qt::Key_Up); },
         {"reading 3", "reading 3", {"R2", "L1"}, "lvwNCTMeasuresLeft"}, "3,4"},
        {"Shift+Tab into the right list", [] { return testing_support::tabTo("lvwNCTMeasuresRight", true); },
         {"reading 2", "reading 2", {"R2", "L1"}, "lvwNCTMeasuresRight"}, "1,2"},
        {"Home", [] { return testing_support::pressAsPerson(Qt::Key_Home); },
         {"reading 1", "reading 1", {"R1", "L1"}, "lvwNCTMeasuresRight"}, "1,2"},
        {"Down", [] { return testing_support::pressAsPerson(Qt::Key_Down); },
         {"reading 2", "reading 2", {"R2", "L1"}, "lvwNCTMeasuresRight"}, "1,2"},
        {"Up", [] { return testing_support::pressAsPerson(Qt::Key_Up); },
         {"reading 1", "reading 1", {"R1", "L1"}, "lvwNCTMeasuresRight"}, "1,2"},
        {"Up on the first row", [] { return testing_support::pressAsPerson(Qt::Key_Up); },
         {"reading 1", "reading 1", {"R1", "L1"}, "lvwNCTMeasuresRight"}, "1,2"},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(step.press()) << step.keys;
        EXPECT_EQ(screenOf(main), step.screen) << step.keys;
        EXPECT_EQ(shownReadings(main).toStdString(), step.shown) << step.keys;
    }

    // The delete button beside the list asks about the reading in front.
    ASSERT_TRUE(testing_support::tabTo("cmdNCTMeasuresRightDelete"));
    script.clear();
    script.answer(app::MsgResult::No);
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Space));
    EXPECT_EQ(script.messages().join(" | ").toStdString(), "Are you sure you want to delete measurement 1 from the RIGHT eye?");
    EXPECT_EQ(screenOf(main), (SessionScreen{"reading 1", "reading 1", {"R1", "L1"}, "cmdNCTMeasuresRightDelete"}));
    closePanel();
}

// Deleting an eye's last reading takes its delete button, which has the
// keys, out of use; the keys handed on to the other eye's list are no click
// on it: the windows stay as the delete arranged them, as after a click on
// the button.
TEST_F(QuickMeasureTest, TheKeysHandedOnAfterADeleteAreNoClickOnTheNextList) {
    shortenInstrumentWaits();
    const testing_support::WindowManagerStandIn windowManager;  // the floating message takes no keys
    ASSERT_TRUE(openRightEyeSession());
    ASSERT_TRUE(takeReading(1));
    measureAt("L");
    ASSERT_TRUE(takeReading(2));
    ASSERT_TRUE(testing_support::tabTo("cmdNCTMeasuresRightDelete"));
    ASSERT_EQ(shownReadings(main).toStdString(), "1") << "the right list tabbed through shows its eye";
    script.answer(app::MsgResult::Yes);
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Space));
    ASSERT_EQ(main.measuringPanel()->signalWindows().size(), 1);
    EXPECT_EQ(shownReadings(main).toStdString(), "");
    EXPECT_EQ(testing_support::focusedName().toStdString(), "frmMeasure");
    closePanel();
}

// A Tab or a Shift+Tab is the person's choice even while the control that
// last had the keys (1X, the head rest in the centre) is out of use: when the
// head rest comes back to an eye the keys stay where the person put them, and
// Space presses Done, not 1X for an air puff.
TEST_F(QuickMeasureTest, TheKeysStayWhereThePersonPutThemWhile1XIsOutOfUse) {
    shortenInstrumentWaits();
    const testing_support::WindowManagerStandIn windowManager;  // the floating message takes no keys
    const struct {
        const char* name;
        std::function<bool()> toDone;
    } cases[] = {
        {"Tab", [] { return testing_support::tabTo("cmdDone"); }},
        {"Shift+Tab", [] { return testing_support::tabTo("cmdDone", true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openWithAReadingBySpace());
        ASSERT_TRUE(headrestReport("82", "CENTER"));
        ASSERT_TRUE(c.toDone());
        ASSERT_TRUE(headrestReport("81", "RIGHT EYE"));
        EXPECT_EQ(testing_support::focusedName().toStdString(), "cmdDone");

        EXPECT_EQ(questionsOfAKeyStartingNoReading(Qt::Key_Space), "Do you wish to save this data?");
        closePanel();
    }
}

using Keys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;

// After a run the whole window is greyed while the instrument returns home,
// and then, for a moment more, the panel reads the head rest with all its
// controls out of use: to the person one greyed spell. The keys that only
// move the keys, pressed in either part, are done in the order pressed once
// the panel is in use again, and end where they would with the panel idle;
// any other key pressed then does nothing. So the key after them acts where
// the person put the keys, and never presses 1X for an air puff.
TEST_F(QuickMeasureTest, KeysPressedAsThePanelComesBackAreDoneInOrderOnceItIsInUse) {
    shortenInstrumentWaits();
    main.menuBar()->setVisible(false);  // as the program runs: Alt is the toolbar's
    const testing_support::WindowManagerStandIn windowManager;  // the floating message takes no keys
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier;
    const struct {
        const char* name;
        Keys greyed;        // pressed while the window is greyed for the return home
        Keys read;          // pressed while the panel reads the head rest after it
        const char* after;  // where the keys are once the panel is idle
        Qt::Key next;       // the key pressed then
        const char* asked;  // the question it brings, if any
        bool ends;          // it ends the session
    } cases[] = {
        {"Tab in the read", {}, {{Qt::Key_Tab, none}}, "cmdDone", Qt::Key_Space, "Do you wish to save this data?", true},
        {"Shift+Tab in the read", {}, {{Qt::Key_Tab, shift}}, "lvwNCTMeasuresLeft", Qt::Key_Space, "", false},
        {"Tab and Tab in the read", {}, {{Qt::Key_Tab, none}, {Qt::Key_Tab, none}}, "cmdCancel", Qt::Key_Space, "",
         true},
        {"Tab greyed, Tab in the read", {{Qt::Key_Tab, none}}, {{Qt::Key_Tab, none}}, "cmdCancel", Qt::Key_Tab, "",
         false},
        {"Tab greyed, Space in the read", {{Qt::Key_Tab, none}}, {{Qt::Key_Space, none}}, "cmdDone", Qt::Key_Space,
         "Do you wish to save this data?", true},
        {"Tab greyed, F10 in the read", {{Qt::Key_Tab, none}}, {{Qt::Key_F10, none}}, "toolbar print", Qt::Key_Escape,
         "", false},
        {"F10 greyed, Esc in the read", {{Qt::Key_F10, none}}, {{Qt::Key_Escape, none}}, "cmdOneMeasure", Qt::Key_Tab,
         "", false},
        {"F10 and Right in the read", {}, {{Qt::Key_F10, none}, {Qt::Key_Right, none}}, "toolbar export",
         Qt::Key_Escape, "", false},
        {"Space in the read", {}, {{Qt::Key_Space, none}}, "cmdOneMeasure", Qt::Key_Tab, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openWithAReadingBySpace());
        const QPointer<frmMeasure> panel = main.measuringPanel();
        // The reading's own head-rest question is answered; the read after it waits for the keys.
        sim.holdReply("headrest", 1);
        bool inUse = false;  // a key came while the panel was in use
        testing_support::OnceDuringWaits keysWhileGreyed([&] {
            if (main.isEnabled()) return false;
            EXPECT_TRUE(pressStartingNoReading(c.greyed));
            inUse = inUse || main.isEnabled();
            return true;
        });
        testing_support::OnceDuringWaits keysDuringTheRead([&] {
            if (!sim.holdingReply() || !main.isEnabled()) return false;
            EXPECT_TRUE(pressStartingNoReading(c.read));
            inUse = inUse || !panel || panel->isEnabled();
            sim.releaseHeldReply();
            return true;
        });
        ASSERT_TRUE(spaceTakesReading(2));
        ASSERT_TRUE(keysWhileGreyed.done() && keysDuringTheRead.done());
        EXPECT_FALSE(inUse) << "the keys came while the panel was out of use";
        EXPECT_EQ(whereTheKeysAre(main), c.after);
        EXPECT_EQ(screenOf(main).front.toStdString(), "reading 2") << "the newest reading stays in front";

        EXPECT_EQ(questionsOfAKeyStartingNoReading(c.next), c.asked);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(main.measuringPanel() == nullptr, c.ends);
        closePanel();
    }
}

// The head rest moved to the other eye: the panel reads its report with its
// controls out of use. A Tab pressed then moves the keys on from 1X once the
// report has set the measure buttons, as it does with the panel idle.
TEST_F(QuickMeasureTest, ATabWhileThePanelReadsAHeadRestReportIsDoneOnceItIsInUse) {
    shortenInstrumentWaits();
    const testing_support::WindowManagerStandIn windowManager;  // the floating message takes no keys
    ASSERT_TRUE(openWithAReadingBySpace());
    const QPointer<frmMeasure> panel = main.measuringPanel();
    bool pressed = false;
    testing_support::OnceDuringWaits tabDuringTheRead([&] {
        if (!panel || panel->isEnabled()) return false;
        pressed = pressStartingNoReading({{Qt::Key_Tab, Qt::NoModifier}});
        return true;
    });
    sim.send("code,80\r");
    ASSERT_TRUE(testing_support::waitUntil([&] { return tabDuringTheRead.done() && panel->isEnabled(); }));
    EXPECT_TRUE(pressed);
    ASSERT_EQ(panel->findChild<QLabel*>("lblHeadRestStatus")->text().toStdString(), "LEFT EYE");
    EXPECT_EQ(whereTheKeysAre(main), "cmdMultiMeasure");
    closePanel();
}

// A click is the person's choice of where the keys go, in place of keys kept
// while the panel was out of use; one on a control out of use, which takes
// no keys, leaves them: the F10 kept still takes the keys to the toolbar.
TEST_F(QuickMeasureTest, AClickDropsTheKeptKeysOnlyWhereItPutsTheKeys) {
    shortenInstrumentWaits();
    main.menuBar()->setVisible(false);
    const testing_support::WindowManagerStandIn windowManager;  // the floating message takes no keys
    const struct {
        const char* name;
        bool greyed;  // clicked in the return home, else in the head-rest read after it
        std::function<QWidget*(frmMeasure&)> clicked;
        bool keptKeysGo;
    } cases[] = {
        {"the greyed list in the return home", true,
         [](frmMeasure& panel) { return panel.findChild<QTreeWidget*>("lvwNCTMeasuresRight"); }, false},
        {"the newest signal window in the head-rest read", false,
         [](frmMeasure& panel) { return panel.signalWindows().last(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openWithAReadingBySpace());
        frmMeasure* panel = main.measuringPanel();
        sim.holdReply("headrest", 1);
        QPointer<QWidget> clicked;
        testing_support::OnceDuringWaits f10AndClick([&] {
            if (c.greyed ? main.isEnabled() : !(sim.holdingReply() && main.isEnabled())) return false;
            EXPECT_TRUE(pressStartingNoReading({{Qt::Key_F10, Qt::NoModifier}}));
            clicked = c.clicked(*panel);
            EXPECT_TRUE(testing_support::clickAsPerson(clicked));
            return true;
        });
        testing_support::OnceDuringWaits answer([&] {
            if (!f10AndClick.done() || !sim.holdingReply()) return false;
            sim.releaseHeldReply();
            return true;
        });
        ASSERT_TRUE(spaceTakesReading(2));
        ASSERT_TRUE(f10AndClick.done() && answer.done());
        const std::string keys = whereTheKeysAre(main);
        if (c.keptKeysGo) {
            ASSERT_TRUE(clicked);
            EXPECT_TRUE(QApplication::focusWidget() == clicked || clicked->isAncestorOf(QApplication::focusWidget()))
                << "keys on " << keys;
        } else {
            EXPECT_EQ(keys, "toolbar print");
        }
        EXPECT_EQ(questionsOfAKeyStartingNoReading(Qt::Key_Escape), "");
        closePanel();
    }
}

// F10 or a lone Alt pressed while the panel is out of use (the reading
// itself, or the head-rest read after it) puts the keys on the toolbar, and
// nothing the panel does takes them from there: no key meant for the toolbar
// presses 1X, Done or Cancel. Esc gives them back to the panel's control that
// had them; pressed while that is out of use, once it is in use again.
TEST_F(QuickMeasureTest, TheToolbarKeepsTheKeysThePersonGaveItWhileThePanelWasOutOfUse) {
    shortenInstrumentWaits();
    main.menuBar()->setVisible(false);  // as the program runs: Alt is the toolbar's
    const testing_support::WindowManagerStandIn windowManager;  // the floating message takes no keys
    const struct {
        const char* name;
        const char* held;  // the reply held back while the keys are pressed
        int skip;          // arrivals of that command answered first
        std::vector<Qt::Key> keys;
        const char* after;  // where the keys are once the panel is idle again
    } cases[] = {
        {"F10 during the head-rest read", "headrest", 1, {Qt::Key_F10}, "toolbar print"},
        {"Alt during the head-rest read", "headrest", 1, {Qt::Key_Alt}, "toolbar print"},
        {"F10 during the reading", "remotemeas", 0, {Qt::Key_F10}, "toolbar print"},
        {"Alt during the reading", "remotemeas", 0, {Qt::Key_Alt}, "toolbar print"},
        {"F10 and Esc during the head-rest read", "headrest", 1, {Qt::Key_F10, Qt::Key_Escape}, "cmdOneMeasure"},
        {"F10 and Esc during the reading", "remotemeas", 0, {Qt::Key_F10, Qt::Key_Escape}, "cmdOneMeasure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openWithAReadingBySpace());
        frmMeasure* panel = main.measuringPanel();
        sim.holdReply(c.held, c.skip);
        std::string during;
        testing_support::OnceDuringWaits keysDuringTheWait([&] {
            if (!sim.holdingReply()) return false;
            EXPECT_FALSE(panel->findChild<QPushButton*>("cmdOneMeasure")->isEnabled());
            for (Qt::Key key : c.keys) EXPECT_TRUE(testing_support::pressAsPerson(key));
            during = whereTheKeysAre(main);
            sim.releaseHeldReply();
            return true;
        });
        ASSERT_TRUE(spaceTakesReading(2));
        ASSERT_TRUE(keysDuringTheWait.done());
        EXPECT_EQ(during.rfind("toolbar ", 0), std::string::npos) << "the keys wait for the panel; on " << during;
        const qsizetype readingsAsked = sim.commands().count("remotemeas");
        EXPECT_EQ(whereTheKeysAre(main), c.after);
        if (std::string(c.after).rfind("toolbar ", 0) == 0) {
            ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Escape));
            EXPECT_EQ(whereTheKeysAre(main), "cmdOneMeasure");
            EXPECT_EQ(main.measuringPanel(), panel) << "Esc on the toolbar cancelled the session";
        }
        EXPECT_EQ(sim.commands().count("remotemeas"), readingsAsked) << "no reading was started";
        EXPECT_TRUE(escCancels()) << "the panel has the keys again";
        closePanel();
    }
}

// After a run the whole window is greyed while the instrument returns home.
// F10 or a lone Alt pressed then puts the keys on the toolbar once the window
// is back in use, and Tab or Shift+Tab moves them on round the panel then:
// the key after it acts where the person put the keys, never on 1X. A key
// that would start something does nothing there.
TEST_F(QuickMeasureTest, KeysThatOnlyMoveTheKeysAreKeptWhileTheWindowIsGreyedForTheReturnHome) {
    shortenInstrumentWaits();
    main.menuBar()->setVisible(false);  // as the program runs: Alt is the toolbar's
    const testing_support::WindowManagerStandIn windowManager;  // the floating message takes no keys
    const struct {
        const char* name;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> greyed;  // pressed in the greyed spell
        const char* after;                                               // where the keys are once idle
        Qt::Key next;                                                    // the key pressed then
        const char* asked;  // the question it brings, if any
    } cases[] = {
        {"F10", {{Qt::Key_F10, {}}}, "toolbar print", Qt::Key_Escape, ""},
        {"Alt", {{Qt::Key_Alt, {}}}, "toolbar print", Qt::Key_Escape, ""},
        {"F10 and Tab", {{Qt::Key_F10, {}}, {Qt::Key_Tab, {}}}, "toolbar export", Qt::Key_Escape, ""},
        // As the window system names the chord: Shift makes Tab a Backtab.
        {"Ctrl+Shift+Tab", {{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}}, "cmdOneMeasure", Qt::Key_Tab,
         ""},
        {"Tab", {{Qt::Key_Tab, {}}}, "cmdDone", Qt::Key_Space, "Do you wish to save this data?"},
        {"Shift+Tab", {{Qt::Key_Tab, Qt::ShiftModifier}}, "lvwNCTMeasuresLeft", Qt::Key_Space, ""},
        {"Space", {{Qt::Key_Space, {}}}, "cmdOneMeasure", Qt::Key_Tab, ""},
        {"Esc", {{Qt::Key_Escape, {}}}, "cmdOneMeasure", Qt::Key_Tab, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openWithAReadingBySpace());
        frmMeasure* panel = main.measuringPanel();
        bool greyedThroughout = true;
        testing_support::OnceDuringWaits keysWhileGreyed([&] {
            if (main.isEnabled()) return false;
            EXPECT_TRUE(pressStartingNoReading(c.greyed));
            greyedThroughout = !main.isEnabled();
            return true;
        });
        ASSERT_TRUE(spaceTakesReading(2));
        ASSERT_TRUE(keysWhileGreyed.done());
        EXPECT_TRUE(greyedThroughout) << "the keys came while the window was greyed";
        EXPECT_EQ(main.measuringPanel(), panel) << "nothing pressed in the greyed spell ended the session";
        EXPECT_EQ(whereTheKeysAre(main), c.after);

        EXPECT_EQ(questionsOfAKeyStartingNoReading(c.next), c.asked);
        if (main.measuringPanel()) {
            EXPECT_EQ(main.measuringPanel()->measuringSession().count(), 2);
        }
        closePanel();
    }
}

// A click is the person's choice of where the keys go, even after F10 gave
// them to the toolbar: the list clicked keeps them, also once the panel has
// been out of use and back for a head-rest report.
TEST_F(QuickMeasureTest, AClickAfterF10PutsTheKeysWhereThePersonClicked) {
    shortenInstrumentWaits();
    main.menuBar()->setVisible(false);
    const testing_support::WindowManagerStandIn windowManager;  // the floating message takes no keys
    ASSERT_TRUE(openWithAReadingBySpace());
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_F10));
    ASSERT_EQ(whereTheKeysAre(main), "toolbar print");
    ASSERT_TRUE(testing_support::clickAsPerson(main.measuringPanel()->findChild<QTreeWidget*>("lvwNCTMeasuresRight")));
    EXPECT_EQ(whereTheKeysAre(main), "lvwNCTMeasuresRight");
    ASSERT_TRUE(headrestReport("82", "CENTER"));
    EXPECT_EQ(whereTheKeysAre(main), "lvwNCTMeasuresRight");
    ASSERT_TRUE(headrestReport("81", "RIGHT EYE"));
    EXPECT_EQ(whereTheKeysAre(main), "lvwNCTMeasuresRight");
    closePanel();
}

// F10 during a reading, then another program's window activated while the
// reading ends there: the program greys and ungreys the window and moves the
// keys about meanwhile. Back in the main window, the keys go to the toolbar
// as the F10 asked, and Esc gives them back to 1X.
TEST_F(QuickMeasureTest, TheToolbarKeepsTheKeysWhileAnotherWindowIsActiveDuringAReading) {
    shortenInstrumentWaits();
    main.menuBar()->setVisible(false);
    const testing_support::WindowManagerStandIn windowManager;  // the floating message takes no keys
    ASSERT_TRUE(openWithAReadingBySpace());
    QWidget another;
    another.setWindowTitle(QStringLiteral("Another program"));
    sim.holdReply("remotemeas");
    testing_support::OnceDuringWaits elsewhere([&] {
        if (!sim.holdingReply()) return false;
        EXPECT_TRUE(testing_support::pressAsPerson(Qt::Key_F10));
        EXPECT_EQ(whereTheKeysAre(main).rfind("toolbar ", 0), std::string::npos) << "the keys wait for the panel";
        another.show();
        EXPECT_TRUE(testing_support::waitUntil([&] { return QApplication::activeWindow() == &another; }));
        sim.releaseHeldReply();
        return true;
    });
    ASSERT_TRUE(spaceTakesReading(2));
    ASSERT_TRUE(elsewhere.done());
    ASSERT_EQ(QApplication::activeWindow(), &another) << "the reading ended while the other window was active";
    main.activateWindow();
    ASSERT_TRUE(testing_support::waitUntil([&] { return QApplication::activeWindow() == &main; }));
    EXPECT_EQ(whereTheKeysAre(main), "toolbar print");
    EXPECT_EQ(questionsOfAKeyStartingNoReading(Qt::Key_Escape), "");
    EXPECT_EQ(whereTheKeysAre(main), "cmdOneMeasure");
    closePanel();
}

// A row can be current in a reading list without being chosen (Ctrl and a
// click on the chosen row takes the choice away). Down on that row, the last,
// chooses it as a desktop list does, and its window comes to the front; so
// does Up on the first.
TEST_F(QuickMeasureTest, ARowKeyChoosesTheCurrentRowItStaysOn) {
    shortenInstrumentWaits();
    const testing_support::WindowManagerStandIn windowManager;  // the floating message takes no keys
    const struct {
        const char* name;
        int row;
        Qt::Key key;
        SessionScreen screen;
    } cases[] = {
        {"Down on the last row", 1, Qt::Key_Down, {"reading 2", "reading 2", {"R2"}, "lvwNCTMeasuresRight"}},
        {"Up on the first row", 0, Qt::Key_Up, {"reading 1", "reading 1", {"R1"}, "lvwNCTMeasuresRight"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openRightEyeSession());
        ASSERT_TRUE(takeReading(1));
        ASSERT_TRUE(takeReading(2));
        auto* list = main.measuringPanel()->findChild<QTreeWidget*>("lvwNCTMeasuresRight");
        const QPoint row = list->visualItemRect(list->topLevelItem(c.row)).center();
        ASSERT_TRUE(testing_support::clickAsPerson(list->viewport(), row));
        ASSERT_TRUE(testing_support::clickAsPerson(list->viewport(), row, Qt::LeftButton, Qt::ControlModifier));
        ASSERT_TRUE(list->selectedItems().isEmpty()) << "Ctrl and a click took the choice away";
        ASSERT_EQ(list->currentItem(), list->topLevelItem(c.row));
        ASSERT_TRUE(testing_support::pressAsPerson(c.key));
        EXPECT_EQ(screenOf(main), c.screen);
        closePanel();
    }
}

// A click on the panel where no control takes the keys, after the person put
// them into a signal window, brings them back to the panel's control that
// last had them, as a click on a window of its own does: Esc cancels again.
TEST_F(QuickMeasureTest, AClickOnThePanelsBackgroundBringsTheKeysBackFromASignalWindow) {
    shortenInstrumentWaits();
    const testing_support::WindowManagerStandIn windowManager;  // the floating message takes no keys
    for (const char* place : {"lblHeadRestStatus", "fraMeasureStatus"}) {
        SCOPED_TRACE(place);
        ASSERT_TRUE(openWithAReadingBySpace());
        frmMeasure* panel = main.measuringPanel();
        frmViewSignal* reading = panel->signalWindows().front();
        ASSERT_TRUE(testing_support::clickAsPerson(reading->findChild<QWidget*>("picGraph")));
        ASSERT_EQ(testing_support::focusedName().toStdString(), "frmViewSignal") << "the keys went into the signal window";

        ASSERT_TRUE(testing_support::clickAsPerson(panel->findChild<QWidget*>(place)));
        EXPECT_EQ(testing_support::focusedName().toStdString(), "cmdOneMeasure");
        // Once back, a click there leaves them where they are.
        ASSERT_TRUE(testing_support::clickAsPerson(panel->findChild<QWidget*>(place)));
        EXPECT_EQ(testing_support::focusedName().toStdString(), "cmdOneMeasure");
        EXPECT_TRUE(escCancels());
        closePanel();
    }
}

// The caption names the session while it runs. Done ends it with the review
// window open, maximised, on the session: the caption is the program's title
// again then, and stays so once the review window has closed.
TEST_F(QuickMeasureTest, AfterDoneTheCaptionIsTheProgramsTitle) {
    testing_db::Folder files;
    testing_db::createSeeded(files.file("vtn.mdb"), db::DBConnection());
    const int patient = testing_db::addPatient(db::DBConnection(), "Doe, Jane");
    shortenInstrumentWaits();
    const testing_support::WindowManagerStandIn windowManager;  // the floating message takes no keys
    const struct {
        const char* name;
        std::function<void(QWidget*)> onList;
        const char* caption;
        bool quick;  // Done asks whether to save, then for the patient
    } cases[] = {
        {"a patient's session", openPatientFromList(patient), "Veltrano - Measuring Doe, Jane", false},
        {"a quick session", [](QWidget* list) { clickButton(list, "cmdQuickMeasure"); }, "Veltrano - Quick mode", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.actAsFitInstrument(81, session_tests::readingRecord("R"), 60);
        ASSERT_TRUE(openSessionByMouse(c.onList));
        EXPECT_EQ(main.windowTitle().toStdString(), c.caption);
        ASSERT_TRUE(testing_support::tabTo("cmdOneMeasure"));
        ASSERT_TRUE(spaceTakesReading(1));

        ASSERT_TRUE(testing_support::tabTo("cmdDone"));
        script.clear();
        if (c.quick) script.answer(app::MsgResult::Yes);
        ModalWatch forPatient("frmSelectPatient", openPatientFromList(patient));
        ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Space));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(main.measuringPanel(), nullptr);
        EXPECT_EQ(forPatient.shown, c.quick ? 1 : 0);
        const QList<QMdiSubWindow*> children = main.mdiArea()->subWindowList();
        ASSERT_EQ(children.size(), 1);
        ASSERT_EQ(children[0]->widget()->objectName().toStdString(), "frmViewMeasurements");
        EXPECT_TRUE(children[0]->isMaximized());
        EXPECT_EQ(main.windowTitle().toStdString(), "Veltrano") << "the review window open";

        ASSERT_TRUE(testing_support::clickAsPerson(children[0]->widget()->findChild<QPushButton*>("cmdClose")));
        ASSERT_TRUE(testing_support::waitUntil([this] { return main.mdiArea()->subWindowList().isEmpty(); }));
        EXPECT_EQ(main.windowTitle().toStdString(), "Veltrano") << "the review window closed";
    }
    EXPECT_TRUE(main.close());
    db::CloseMeasurementDatabase(db::DBConnection());
}

// Done hands Print over to the review window of the session it has just
// saved: Print on the toolbar and Ctrl+P are in use there and print it.
TEST_F(QuickMeasureTest, TheReviewOfTheSessionDoneSavedPrintsByCtrlPAndTheToolbar) {
    testing_db::Folder files;
    testing_db::createSeeded(files.file("vtn.mdb"), db::DBConnection());
    const int patient = testing_db::addPatient(db::DBConnection(), "Doe, Jane");
    shortenInstrumentWaits();
    sim.actAsFitInstrument(81, session_tests::readingRecord("R"), 60);
    ASSERT_TRUE(openSessionByMouse(openPatientFromList(patient)));
    ASSERT_TRUE(takeReading(1));
    ASSERT_TRUE(takeReading(2));
    EXPECT_FALSE(main.toolbarButton("print")->isEnabled()) << "a patient's session does not print";
    ASSERT_TRUE(testing_support::clickAsPerson(main.measuringPanel()->findChild<QPushButton*>("cmdDone")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(main.measuringPanel(), nullptr);
    const QList<QMdiSubWindow*> children = main.mdiArea()->subWindowList();
    ASSERT_EQ(children.size(), 1);
    ASSERT_EQ(children[0]->widget()->objectName().toStdString(), "frmViewMeasurements");
    EXPECT_TRUE(main.toolbarButton("print")->isEnabled());
    EXPECT_TRUE(main.menuItem("mnuFilePrint")->isEnabled());

    ModalSteps modals;
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_P, Qt::ControlModifier));
    EXPECT_EQ(modals.shown.join(", ").toStdString(), "frmPrint") << "Ctrl+P";
    auto* bar = main.findChild<QToolBar*>("tlbToolBar");
    ASSERT_TRUE(testing_support::clickAsPerson(bar->widgetForAction(main.toolbarButton("print"))));
    EXPECT_EQ(modals.shown.join(", ").toStdString(), "frmPrint, frmPrint") << "the toolbar's Print";
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
    EXPECT_TRUE(main.close());
    db::CloseMeasurementDatabase(db::DBConnection());
}

TEST_F(QuickMeasureTest, AnInstrumentThatDoesNotAnswerShowsItsMessageAndNoPanel) {
    main.comDataXfer().setCommPort(9);  // no device behind it
    quickMeasure();
    EXPECT_EQ(script.messages(), QStringList{session_tests::NotResponding});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main.measuringPanel(), nullptr);
    EXPECT_TRUE(main.toolbarButton("measure")->isEnabled());
}

// Export stays on the toolbar during the session; with no patient ticked the
// wizard writes the session's readings, which are still only in the panel.
TEST_F(QuickMeasureTest, ExportDuringTheSessionWritesItsReadings) {
    testing_db::Folder files;
    testing_db::createSeeded(files.file("vtn.mdb"), db::DBConnection());
    sim.actAsFitInstrument(81, session_tests::readingRecord("R"), 60);
    quickMeasure();
    frmMeasure* panel = main.measuringPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(takeReading(1));
    const session::Reading& reading = *panel->measuringSession().readings().front();
    ASSERT_TRUE(main.toolbarButton("export")->isEnabled());

    const QString dest = files.file("session.csv");
    ModalWatch watch("frmExport", [&](QWidget* wizard) {
        EXPECT_TRUE(wizard->findChild<QWidget*>("fraStep(1)")->isVisible());
        EXPECT_FALSE(wizard->findChild<QPushButton*>("cmdNav(2)")->isEnabled()) << "no way back to the patients";
        wizard->findChild<QLineEdit*>("txtExportFileName")->setText(dest);
        clickButton(wizard, "cmdNav(4)");
        if (wizard->isVisible()) {
            ADD_FAILURE() << "the wizard stayed open: " << script.messages().join("|").toStdString();
            clickButton(wizard, "cmdNav(1)");
        }
    });
    auto* bar = main.findChild<QToolBar*>("tlbToolBar");
    ASSERT_TRUE(testing_support::clickAsPerson(bar->widgetForAction(main.toolbarButton("export"))));
    EXPECT_EQ(watch.shown, 1);
    const auto rows = testing_support::ParseSeparatedValues(QString::fromUtf8(testing_db::fileBytes(dest)), ',');
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][0], "");
    EXPECT_EQ(rows[1][1], " ");
    EXPECT_EQ(rows[1][12], reading.Eye);
    EXPECT_EQ(rows[1][15], "5.02") << "this program's version";
    EXPECT_FLOAT_EQ(rows[1][16].toFloat(), reading.IOPg) << "the reading's IOPg, seven digits";
    EXPECT_EQ(panel->measuringSession().count(), 1) << "the session keeps its reading";
    EXPECT_TRUE(main.close());
    db::CloseMeasurementDatabase(db::DBConnection());
}

// About, opened from the toolbar while the instrument takes a reading and
// left open past the reply time-out, holds the panel's wait in its own loop.
// The reading the instrument sent meanwhile is taken once the box is closed,
// and the instrument is not blamed for a silence it never kept.
TEST_F(QuickMeasureTest, AReadingSentWhileAboutStayedOpenPastTheTimeOutIsKept) {
    MeasureTimings timings;
    timings.link.replyTimeOutMs = testing_support::kBeyondAnyStallMs;
    timings.link.quietMs = 60;
    timings.homeWaitSeconds = 0.05f;
    timings.headrestPauseSeconds = 0.03f;
    main.setMeasureTimings(timings);
    const QByteArray record = session_tests::readingRecord("R");
    sim.actAsFitInstrument(81, record, 60);
    quickMeasure();
    frmMeasure* panel = main.measuringPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(testing_support::waitUntil([&] { return panel->bIdle && panel->bDeviceReady; }));
    const int replyBytes = int(QByteArray("code,62\rcode,64,").size() + record.size());
    sim.holdReply("remotemeas");
    ModalWatch about("frmAbout", [&](QWidget* box) {
        sim.releaseHeldReply();
        EXPECT_TRUE(testing_support::waitUntil(
            [&] { return panel->bTimedOut() && main.comDataXfer().InBufferCount() >= replyBytes; }));
        clickButton(box, "cmdOK");
    });
    auto* bar = main.findChild<QToolBar*>("tlbToolBar");
    testing_support::OnceDuringWaits aboutDuringTheReading([&] {
        if (!sim.holdingReply()) return false;
        EXPECT_TRUE(testing_support::clickAsPerson(bar->widgetForAction(main.toolbarButton("about"))));
        return true;
    });
    ASSERT_TRUE(testing_support::clickAsPerson(panel->findChild<QPushButton*>("cmdOneMeasure")));
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return about.shown == 1 && panel->bIdle &&
               (panel->measuringSession().count() == 1 || !script.messages().isEmpty());
    }));
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
    EXPECT_EQ(panel->measuringSession().count(), 1);
    EXPECT_EQ(panel->signalWindows().size(), 1);
    EXPECT_EQ(sim.commands().count("remotemeas"), 1) << "no second puff";
}

// Print belongs to a quick session once it has a reading; when the panel
// goes without a review window to take Print over, nothing is left to print
// and Print is greyed, whatever ended the session.
TEST_F(QuickMeasureTest, PrintIsGreyedWhenThePanelGoesWithNothingLeftToPrint) {
    shortenInstrumentWaits();
    using testing_support::InstrumentSimulator;
    const auto panelButton = [this](const char* name) {
        return testing_support::clickAsPerson(main.measuringPanel()->findChild<QPushButton*>(name));
    };
    const struct {
        const char* name;
        std::function<bool(InstrumentSimulator&)> end;
        const char* asked;
    } cases[] = {
        {"Done, not saved",
         [&](InstrumentSimulator&) {
             script.answer(app::MsgResult::No);
             return panelButton("cmdDone");
         },
         "Do you wish to save this data?"},
        {"Cancel", [&](InstrumentSimulator&) { return panelButton("cmdCancel"); }, ""},
        {"the instrument unplugged, then Cancel",
         [&](InstrumentSimulator& instrument) {
             instrument.hangUp();
             // The reading outlives the instrument, and Print with it, until Cancel.
             return testing_support::waitUntil([&] { return !script.messages().isEmpty(); }) &&
                    main.toolbarButton("print")->isEnabled() && panelButton("cmdCancel");
         },
         "Error while accessing the serial port.\n\nPlease check the serial port connection."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstrumentSimulator instrument;  // one of its own: the last case unplugs it
        main.comDataXfer().setPortMap(instrument::ComPortMap([&](const QString& key) {
            return key == QStringLiteral("COM3") ? instrument.devicePath() : QString();
        }));
        instrument.actAsFitInstrument(81, session_tests::readingRecord("R"), 60);
        ASSERT_TRUE(openQuickSessionByMouse());
        ASSERT_TRUE(takeReading(1));
        ASSERT_TRUE(main.toolbarButton("print")->isEnabled()) << "the session has a reading to print";
        script.clear();
        ASSERT_TRUE(c.end(instrument));
        ASSERT_TRUE(testing_support::waitUntil([this] { return main.measuringPanel() == nullptr; }));
        EXPECT_EQ(script.messages().join(" | ").toStdString(), c.asked);
        EXPECT_FALSE(main.toolbarButton("print")->isEnabled());
    }
}

TEST_F(QuickMeasureTest, ASessionLocksTheMainCommandsButAboutAndKeepsTheWindowFromStayingMinimised) {
    sim.actAsFitInstrument(81, testing_support::RecordBuilder().message());
    quickMeasure();
    ASSERT_NE(main.measuringPanel(), nullptr);
    for (const char* key : {"measure", "open", "export", "demopuff", "tools"})
        EXPECT_FALSE(main.toolbarButton(key)->isEnabled()) << key;
    for (const char* name : {"mnuFileMeasure", "mnuFileOpen", "mnuToolsExport", "mnuToolsDemoPuff", "mnuToolsOptions",
                             "mnuViewStats"})
        EXPECT_FALSE(main.menuItem(name)->isEnabled()) << name;
    ASSERT_TRUE(main.toolbarButton("about")->isEnabled());
    ModalWatch about("frmAbout", [](QWidget* box) { clickButton(box, "cmdOK"); });
    auto* bar = main.findChild<QToolBar*>("tlbToolBar");
    ASSERT_TRUE(testing_support::clickAsPerson(bar->widgetForAction(main.toolbarButton("about"))));
    EXPECT_EQ(about.shown, 1);
    EXPECT_NE(main.measuringPanel(), nullptr) << "About leaves the session alone";

    main.showMinimized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(main.isMinimized());
    EXPECT_EQ(main.measuringPanel()->height(), main.mdiArea()->height());

    ASSERT_TRUE(testing_support::clickAsPerson(main.measuringPanel()->findChild<QPushButton*>("cmdCancel")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(main.measuringPanel(), nullptr);
    for (const char* key : {"measure", "open", "export", "demopuff", "tools"})
        EXPECT_TRUE(main.toolbarButton(key)->isEnabled()) << key;
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
}
