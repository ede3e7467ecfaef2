// The main window's commands on the real window: toolbar dispatch, the patient
// roads, the options follow-up, the window arrangement and what a running
// measuring session locks.
#include "app/DatabaseConnection.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "core/AppContext.h"
#include "instrument/SerialPort.h"
#include "instrument/session/CleanReminder.h"
#include "instrument/session/windows/frmMeasure.h"
#include "patients/windows/PatientTableModel.h"
#include "patients/windows/frmSelectPatient.h"
#include "tests/app/MainWithoutInstrument.h"
#include "tests/app/ModalSteps.h"
#include "tests/app/ModalWatch.h"
#include "tests/app/PatientListSteps.h"
#include "tests/app/StartupFixture.h"
#include "tests/session/NotRespondingText.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/InstrumentSimulator.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QTreeView>
#include <algorithm>
#include <functional>

namespace {

using session_tests::NotResponding;

class MainCommandsTest : public StartupTest {
protected:
    // The base class prepares the settings and folders first; the two patients are then made in a
    // database that each test's window loads later. Only their ids are kept, since the tests pick
    // patients from the list by id.
    void SetUp() override {
        StartupTest::SetUp();
        const TwoPatients made = useTwoPatientDatabase();
        patient = made.unmeasured;
        measured = made.measured;
    }
    // Messages from loading are dropped at the end, so a later check of script.messages() sees
    // only what the command under test said.
    void start(frmMain& window) {
        ASSERT_TRUE(window.load());
        window.show();
        script.clear();
    }
    // The click goes to the button the toolbar made for the action, so the command runs by the
    // toolbar's own dispatch and not by a direct call.
    void clickToolbar(frmMain& window, const char* key) {
        auto* bar = window.findChild<QToolBar*>("tlbToolBar");
        QTest::mouseClick(bar->widgetForAction(window.toolbarButton(key)), Qt::LeftButton);
    }
    // The reminder's last day is kept in this file of the user data folder; the tests write it to
    // make a reminder due and read it back to see whether one ran.
    QString reminderPath() const { return app::JoinPath(app::appContext().UserDataFolder, "Preferences.ini"); }
    int patient = 0;   // without measures
    int measured = 0;  // with one
};

}  // namespace

// All rows share one window. Each row clicks one key and compares both the modal windows shown and
// the child windows left open, so a key that reaches a second command fails as well. The rows
// "Measure" and "stats " show that a key must match exactly, in case and without a trailing space.
TEST_F(MainCommandsTest, EachKeyReachesItsCommandAndOtherKeysNothing) {
    MainWithoutInstrument window;
    start(window);
    auto* bar = window.findChild<QToolBar*>("tlbToolBar");
    // "stats" and "shutdown" have no button; the table gives them one.
    const struct {
        const char* key;
        const char* modal;     // the modal window the command shows ("" none)
        const char* child;     // the child window it leaves open ("" none)
    } cases[] = {
        {"measure", "frmSelectPatient", ""}, {"open", "frmSelectPatient", ""}, {"stats", "", "frmViewStatistics"},
        {"print", "", ""},                   {"export", "frmExport", ""},     {"demopuff", "frmPuff", ""},
        {"tools", "frmOptions", ""},
        {"about", "frmAbout", ""},           {"shutdown", "", ""},            {"Measure", "", ""},
        {"stats ", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The statistics window of an earlier row would otherwise be counted among this row's
        // children. The events are run so that the closing is finished before the click.
        window.closeAllChildWindows();
        QApplication::processEvents();
        QAction* button = window.toolbarButton(c.key);
        // The dispatch knows a button by its object name, so a plain action that bears the key is
        // enough to send a key for which the window has no button.
        if (!button) {
            button = bar->addAction(QStringLiteral("extra"));
            button->setObjectName(c.key);
        }
        // The watcher is new for each row, so its list of shown windows starts empty.
        ModalSteps modals;
        // The puff dialog is no cancel dialog: only its Close button ends it.
        modals.on("frmPuff", [](QWidget* dialog) { clickButton(dialog, "cmdClose"); });
        QTest::mouseClick(bar->widgetForAction(button), Qt::LeftButton);
        // Runs what the click has queued before the windows are counted.
        QApplication::processEvents();
        EXPECT_EQ(modals.shown, QString(c.modal).isEmpty() ? QStringList() : QStringList{c.modal});
        QStringList children;
        for (QMdiSubWindow* sub : window.mdiArea()->subWindowList()) children << sub->widget()->objectName();
        EXPECT_EQ(children, QString(c.child).isEmpty() ? QStringList() : QStringList{c.child});
        // An action made by addAction() has the toolbar as its parent. If the window still does
        // not find the key, the action is this row's own extra and is removed; the window's own
        // buttons stay.
        if (button->parent() == bar && !window.toolbarButton(c.key)) delete button;
    }
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
    EXPECT_TRUE(window.isVisible());
}

// The list is answered with the patient who has no measures. Open must then say so once, take back
// the use of Print on the toolbar and in the menu, and leave no current patient behind.
TEST_F(MainCommandsTest, OpenWithAPatientWithoutMeasuresSaysSoAndLeavesNoReviewWindow) {
    MainWithoutInstrument window;
    start(window);
    window.enablePrint(true);  // as a review window closed before would leave it
    ModalSteps modals;
    modals.on("frmSelectPatient", openPatientFromList(patient));
    clickToolbar(window, "open");
    EXPECT_EQ(modals.shown, QStringList{"frmSelectPatient"});
    ASSERT_EQ(script.messages(), QStringList{"There are no measurements for this patient."});
    EXPECT_EQ(script.shown().back().icon, app::MsgIcon::Information);
    // A review window that was begun and given up may still be waiting to close, so the events run
    // before the child windows are counted.
    QApplication::processEvents();
    EXPECT_TRUE(window.mdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(window.toolbarButton("print")->isEnabled());
    EXPECT_FALSE(window.menuItem("mnuFilePrint")->isEnabled());
    EXPECT_EQ(app::appContext().CurrentPatientID, 0);
    EXPECT_NE(app::forms().find<QWidget>("frmSelectPatient"), nullptr) << "the list is only hidden";
}

// Damaged pages under the patient's measures: the review window tells the
// failed read, and Open does not add that the patient has no measurements.
TEST_F(MainCommandsTest, OpenOnDamagedPagesTellsTheFailedReadAndNotThatThereAreNoMeasurements) {
    {
        // The block ends the exclusive opening: the file has to be closed before its bytes are
        // damaged and before the window opens it. Each call here returns 0 on success.
        db::Database file;
        ASSERT_EQ(file.open(defaultDatabase(), db::OpenMode::Exclusive, QString()), 0);
        // One transaction around all the rows spares a commit for each of the 400.
        ASSERT_EQ(file.Execute("BEGIN"), 0);
        testing_db::MeasureRow row;
        row.patientId = measured;
        // Each row carries two texts of 1600 characters, so 400 rows hold 1,280,000 characters.
        // That much makes this patient's measures fill the middle of the file, where the damage is
        // done.
        row.pressure = row.applanation = QString(1600, '7');
        for (int i = 0; i < 400; ++i) {
            // The sessions lie one hour apart, so no two rows share a time: row 0 is at 9:00 on 1
            // January and row 24 at 9:00 on 2 January.
            row.sessionDate = QDateTime(QDate(2020, 1, 1), QTime(9, 0)).addSecs(i * 3600);
            testing_db::addMeasure(file, row);
        }
        ASSERT_EQ(file.Execute("COMMIT"), 0);
    }
    testing_db::damageMiddle(defaultDatabase());
    setSetting("Main", "DBBackupFreq", "0");
    MainWithoutInstrument window;
    start(window);
    ModalSteps modals;
    modals.on("frmSelectPatient", openPatientFromList(measured));
    clickToolbar(window, "open");
    // Comparing the whole list, and not just looking for the text, is what proves that no second
    // message about missing measurements followed.
    EXPECT_EQ(script.messages(), QStringList{"The measurements could not be read from the database (error 3343)."});
    QApplication::processEvents();
    EXPECT_TRUE(window.mdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(window.toolbarButton("print")->isEnabled());
}

TEST_F(MainCommandsTest, OpenCancelledKeepsTheOpenChildWindows) {
    MainWithoutInstrument window;
    start(window);
    // An empty widget stands for any open child window. The list gets no step of its own and so is
    // simply cancelled; child windows are closed only once a patient has been chosen.
    window.mdiArea()->addSubWindow(new QWidget)->show();
    ModalSteps modals;
    clickToolbar(window, "open");
    EXPECT_EQ(modals.shown, QStringList{"frmSelectPatient"});
    QApplication::processEvents();
    EXPECT_EQ(window.mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(script.messages().isEmpty());
}

TEST_F(MainCommandsTest, MeasureOnASilentPortSaysTheInstrumentDoesNotRespondAndOpensNoPanel) {
    // Nothing answers at the other end of this terminal: the port opens, but each request to the
    // instrument runs into its time limit.
    PseudoTerminal terminal;
    ASSERT_FALSE(terminal.device().isEmpty());
    mapPort(3, terminal.device());
    MainWithoutInstrument window;
    MeasureTimings timings;
    // The short limits keep the wait for a silent instrument brief. They are set before the window
    // loads, so no exchange starts with the usual ones.
    timings.link.replyTimeOutMs = 300;
    timings.link.quietMs = 50;
    window.setMeasureTimings(timings);
    start(window);
    window.mdiArea()->addSubWindow(new QWidget)->show();
    ModalSteps modals;
    modals.on("frmSelectPatient", [](QWidget* list) { clickButton(list, "cmdQuickMeasure"); });
    clickToolbar(window, "measure");
    EXPECT_EQ(modals.shown, QStringList{"frmSelectPatient"});
    ASSERT_EQ(script.messages(), QStringList{NotResponding});
    EXPECT_EQ(script.shown().back().icon, app::MsgIcon::Critical);
    EXPECT_EQ(script.shown().back().buttons, app::MsgButtons::OK);
    // processEvents() does not carry out deletions deferred with deleteLater() at this level. They
    // are sent explicitly, so that a panel that was given up is really gone when the next line
    // looks for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.measuringPanel(), nullptr);
    EXPECT_TRUE(window.mdiArea()->subWindowList().isEmpty()) << "Measure closed the child windows first";
    EXPECT_TRUE(window.toolbarButton("measure")->isEnabled());
}

TEST_F(MainCommandsTest, APortChangeReachesTheSerialControlAndTheCleaningReminder) {
    // Both ports lead to a terminal, so changing from one to the other never fails for want of a
    // device.
    PseudoTerminal three, five;
    mapPort(3, three.device());
    mapPort(5, five.device());
    // Taken once, so that the day written and the day expected are counted from the same date.
    const int today = session::DaySerial(QDate::currentDate());
    const struct {
        const char* port;
        int controlPort;
        bool reminder;
    } cases[] = {{"COM5", 5, true}, {"COM3", 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        // The COM5 pass stores its choice, so each pass goes back to port 3 before its window
        // loads. COM5 is then a change, while COM3 confirms the port already in use.
        setSetting("Device", "Port", "3");
        MainWithoutInstrument window;
        start(window);
        ASSERT_EQ(app::appContext().ComPortNumber, 3);
        // Reminded 40 days ago, so a reminder that runs shows the cleaning dialog.
        session::WriteReminderDay(reminderPath(), today - 40);
        ModalSteps modals;
        // The dialog is confirmed with OK in both cases, so only the difference in port can decide
        // whether the reminder runs.
        modals.on("frmOptions", [&c](QWidget* dialog) {
            auto* ports = dialog->findChild<QComboBox*>("cmbPort");
            ports->setCurrentIndex(ports->findText(c.port));
            clickButton(dialog, "cmdOK");
        });
        modals.on("frmCleanMessage", [](QWidget* dialog) { clickButton(dialog, "cmdDone"); });
        clickToolbar(window, "tools");
        EXPECT_EQ(window.comDataXfer().CommPort(), c.controlPort);
        EXPECT_FALSE(window.comDataXfer().PortOpen());
        EXPECT_EQ(modals.shown.contains("frmCleanMessage"), c.reminder);
        // A reminder that ran stores today's day. With COM3 nothing ran, and the day is still the
        // one written above, 40 days back.
        EXPECT_EQ(session::ReadReminderDay(reminderPath()), c.reminder ? today : today - 40);
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
        // The next pass loads a new window, which needs the settings and the database free of this
        // one.
        window.close();
        db::CloseMeasurementDatabase(db::DBConnection());
    }
}

TEST_F(MainCommandsTest, CascadeAndTileArrangeTheChildWindowsAndTileVerticalNothing) {
    MainWithoutInstrument window;
    start(window);
    window.resize(1000, 800);
    QList<QMdiSubWindow*> subs;
    for (int i = 0; i < 2; ++i) {
        subs << window.mdiArea()->addSubWindow(new QWidget);
        // Both windows start on the same rectangle, so they overlap fully and only a real tiling
        // can part them.
        subs.back()->setGeometry(10, 10, 200, 150);
        subs.back()->show();
    }
    window.menuItem("mnuWindowTileHorz")->trigger();
    EXPECT_FALSE(subs[0]->geometry().intersects(subs[1]->geometry()));
    // One above the other, each the full width of the area, together its full height.
    const QRect area = window.mdiArea()->viewport()->rect();
    QList<QRect> tiles{subs[0]->geometry(), subs[1]->geometry()};
    // Which window gets the upper tile is left open; sorting by the top edge lets the checks below
    // speak of an upper and a lower one.
    std::sort(tiles.begin(), tiles.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    for (const QRect& tile : tiles) {
        EXPECT_EQ(tile.left(), area.left());
        EXPECT_EQ(tile.width(), area.width());
    }
    EXPECT_EQ(tiles[0].top(), area.top());
    // QRect::bottom() is the last row inside the rectangle, top + height - 1. A tile 300 high from
    // 0 ends at 299, so the next starts at 300, with neither a gap nor an overlap.
    EXPECT_EQ(tiles[1].top(), tiles[0].bottom() + 1);
    EXPECT_EQ(tiles[1].bottom(), area.bottom());
    window.menuItem("mnuWindowCascade")->trigger();
    // Cascaded windows overlap but are set off from each other, so both the overlap and the
    // differing corners are checked.
    EXPECT_TRUE(subs[0]->geometry().intersects(subs[1]->geometry()));
    EXPECT_NE(subs[0]->geometry().topLeft(), subs[1]->geometry().topLeft());
    // The cascaded places are kept because they differ from any tiling: had the vertical command
    // moved a window, it would show against them.
    const QRect before0 = subs[0]->geometry(), before1 = subs[1]->geometry();
    window.menuItem("mnuWindowVert")->trigger();
    EXPECT_EQ(subs[0]->geometry(), before0);
    EXPECT_EQ(subs[1]->geometry(), before1);
}

TEST_F(MainCommandsTest, OpenWithMeasuresShowsTheReviewWindowAndPrintGoesToIt) {
    MainWithoutInstrument window;
    start(window);
    // This placeholder must go when Open succeeds, so the single child window counted below can
    // only be the review window.
    window.mdiArea()->addSubWindow(new QWidget)->show();
    ModalSteps modals;
    modals.on("frmSelectPatient", openPatientFromList(measured));
    clickToolbar(window, "open");
    QApplication::processEvents();
    ASSERT_EQ(window.mdiArea()->subWindowList().size(), 1) << "the other child windows were closed";
    EXPECT_EQ(window.mdiArea()->subWindowList().front()->widget()->objectName(), "frmViewMeasurements");
    EXPECT_EQ(app::appContext().CurrentPatientID, measured);
    ASSERT_TRUE(window.toolbarButton("print")->isEnabled());
    // Print is clicked with the review window as the only child, so the print dialog that follows
    // was reached through it. The watcher's list runs on over both clicks, which is why it holds
    // the patient list first and the print dialog second.
    clickToolbar(window, "print");
    EXPECT_EQ(modals.shown, (QStringList{"frmSelectPatient", "frmPrint"}));
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
}

namespace {

// Asks whether the splash can be seen, not whether it exists: one that is hidden, or closed and
// waiting for deletion, does not count.
bool splashOnScreen() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmSplash" && w->isVisible()) return true;
    return false;
}

}  // namespace

// The splash as the program shows it: up before the main window loads, its
// timer started only when it is still loaded once the main window shows.
TEST_F(MainCommandsTest, CommandsThatCloseTheSplashDoSoBeforeTheirWindowShowsAlsoAfterAFirstStart) {
    const struct {
        const char* command;  // a toolbar key, or a menu item's name
        const char* window;   // the modal window it shows ("" none)
    } cases[] = {{"open", "frmSelectPatient"}, {"measure", "frmSelectPatient"}, {"tools", "frmOptions"},
                 {"about", "frmAbout"},        {"mnuToolsExport", "frmExport"},   {"mnuViewStats", ""}};
    // Every command runs on a window of its own, once with the database missing and once with one
    // in place, because loading takes a different road in each case.
    for (bool firstStart : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.command) + (firstStart ? " after a first start" : ""));
            // The connection left by the pass before is closed first, so the database file is free
            // to be removed and the new window opens it afresh.
            db::CloseMeasurementDatabase(db::DBConnection());
            if (firstStart) {
                QFile::remove(defaultDatabase());
                // With the file gone, its stored name and the day of the last reminder are emptied
                // too, so the settings hold no trace of an earlier start.
                setSetting("Main", "DBFileName", "");
                writeIni(app::JoinPath(app::appContext().UserDataFolder, "Preferences.ini"), "Clean Reminder",
                         "LastTime", "");
            }
            auto* splash = new frmSplash;
            splash->show();
            MainWithoutInstrument window;
            ASSERT_TRUE(window.load());
            window.show();
            // Loading may already have closed the splash, and the pointer may then be dead. The
            // form registry is asked by name before the pointer is used.
            if (app::forms().IsFormLoaded("frmSplash")) splash->timer()->start();
            bool splashOverWindow = false;
            // The splash is looked for from inside the modal window, at the moment it shows; after
            // trigger() returns it would be too late to tell. Rejecting the dialog lets the
            // command return.
            ModalWatch watch(c.window, [&](QWidget* w) {
                splashOverWindow = splashOnScreen();
                static_cast<QDialog*>(w)->reject();
            });
            if (QString(c.command).startsWith("mnu")) window.menuItem(c.command)->trigger();
            else clickToolbar(window, c.command);
            QApplication::processEvents();
            // The statistics open as a child window, so no modal window gives the moment to look;
            // there the splash is looked for once the command has returned and its events have
            // run.
            if (*c.window) EXPECT_EQ(watch.shown, 1);
            else splashOverWindow = splashOnScreen();
            EXPECT_FALSE(splashOverWindow);
            // Takes away a splash that is still up, and with the child windows and the deferred
            // deletions done, the next pass starts without remains of this one.
            app::CloseSplash();
            window.closeAllChildWindows();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}
