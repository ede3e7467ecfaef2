/*
 * Drives the main window from outside: the toolbar and menus it builds, what it locks, the patient
 * list and export wizard it opens, and what it saves on closing. Tests make a window on the stack,
 * load() it, and show() it where they click, close or picture it. Preferences a test depends on
 * are written before the window is made. Outcomes are read back from state shared with the window:
 * appContext(), the forms() registry, db::DBConnection() and the preferences file. Dialogs and
 * questions block their caller, so the reply to each is arranged before the step that raises it.
 */
#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "core/SettingsCatalog.h"
#include "core/Twips.h"
#include "app/MDIBackground.h"
#include "app/frmMain.h"
#include "tests/app/MainWithoutInstrument.h"
#include "tests/app/ModalWatch.h"
#include "app/frmSplash.h"
#include "patients/windows/frmSelectPatient.h"
#include "database/engine/Database.h"
#include "app/DatabaseConnection.h"
#include "database/MeasurementDatabase.h"
#include "tests/support/SettingsTestFolder.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace app;

namespace {

class MainWindowTest : public SettingsFolderTest {
protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        // The folder has to exist before the settings below are written; mkpath also succeeds when
        // it is already there.
        QDir().mkpath(appContext().UserDataFolder);
        // Start-up asks for missing practice names; these tests are about other steps.
        WriteSetting(app::appContext(), settings::DoctorName, "Dr. Test");
        WriteSetting(app::appContext(), settings::PracticeName, "Test Practice");
    }
    // Path, section and key say where the value goes, so all three are set before setValue. Both
    // preference helpers work in the section "Main"; a key from another section needs its own
    // IniFile, as in the shutdown test.
    void writePreference(const QString& key, const QString& value) {
        IniFile ini;
        ini.setPath(preferencesPath());
        ini.setSection("Main");
        ini.setKey(key);
        ini.setValue(value);
    }
    // Reads through a new IniFile each time rather than asking the window. A key that was never
    // written gives an empty string, which the quit test uses to tell "not saved" from "0".
    QString preference(const QString& key) {
        IniFile ini;
        ini.setPath(preferencesPath());
        ini.setSection("Main");
        ini.setKey(key);
        return ini.Value();
    }
    // Answers message boxes in place of a person and keeps a record of them. googletest makes a
    // new fixture for each test, so no answer or message carries over to the next.
    testing_support::ScriptedPrompts script;
};

}  // namespace

TEST_F(MainWindowTest, ToolbarHoldsThirteenItemsWithTheirKeysCaptionsAndStates) {
    MainWithoutInstrument window;
    window.load();
    auto* bar = window.findChild<QToolBar*>("tlbToolBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->actions().size(), 13);
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // Indexes count from 1 and include the separators: seven buttons here and the six separators
    // checked below make the 13 items. Measure at 1 and Open at 2 stand side by side; from there
    // on the separators take the odd places.
    const struct { int index; const char* key; const char* caption; bool enabled; } buttons[] = {
        {1, "measure", "Measure", true}, {2, "open", "Open", true},     {4, "print", "Print", false},
        {6, "export", "Export", true},   {8, "demopuff", "Demo puff", true}, {10, "tools", "Options", true},
        {12, "about", "About", true}};
    for (const auto& b : buttons) {
        QAction* button = window.toolbarButton(b.index);
        ASSERT_NE(button, nullptr);
        // Lookup by place and lookup by key must end at the same QAction, or enabling a button by
        // its key would change another one than its place suggests.
        EXPECT_EQ(button, window.toolbarButton(b.key));
        EXPECT_EQ(button->text(), b.caption);
        EXPECT_EQ(button->isEnabled(), b.enabled) << b.key;
        EXPECT_TRUE(button->isVisible());
        EXPECT_FALSE(button->icon().pixmap(24, 24).isNull()) << b.key;
    }
    // Separators are actions too, so one added or taken away moves the index of each button after
    // it.
    for (int separator : {3, 5, 7, 9, 11, 13}) {
        EXPECT_TRUE(window.toolbarButton(separator)->isSeparator()) << separator;
        EXPECT_TRUE(window.toolbarButton(separator)->isVisible());
    }
    EXPECT_EQ(window.toolbarButton("open")->toolTip(), "Open");
    EXPECT_EQ(window.toolbarButton("measure")->property("noToolTip").toBool(), true);
    EXPECT_EQ(window.toolbarButton("stats"), nullptr) << "no button carries the statistics key";
}

TEST_F(MainWindowTest, LoadHidesTheSixMenusAndTheStatusBar) {
    MainWithoutInstrument window;
    window.load();
    for (const char* name : {"mnuFile", "mnuEdit", "mnuView", "mnuTools", "mnuWindow", "mnuHelp"}) {
        QMenu* menu = window.menu(name);
        ASSERT_NE(menu, nullptr) << name;
        EXPECT_FALSE(menu->menuAction()->isVisible()) << name;
    }
    EXPECT_FALSE(window.menuBar()->isVisible());
    auto* status = window.findChild<QStatusBar*>("staStatusBar");
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->isVisible());
    EXPECT_NE(status->findChild<QLabel*>("Panels(9)"), nullptr);
    // Panel numbers are part of the label's object name: text sent to panel 9 is found again on
    // the label "Panels(9)".
    window.statusDisplay().SetStatusText("Testing device...", 9);  // the texts go into the hidden bar
    EXPECT_EQ(status->findChild<QLabel*>("Panels(9)")->text(), "Testing device...");
    EXPECT_FALSE(appContext().bShowKeyboard);
    auto* print = window.menuBar()->findChild<QAction*>("mnuFilePrint");
    ASSERT_NE(print, nullptr);
    EXPECT_FALSE(print->isEnabled());
    EXPECT_EQ(print->shortcut(), QKeySequence("Ctrl+P"));
    EXPECT_EQ(window.menuBar()->findChild<QAction*>("mnuFileNewQuickMeasure")->shortcut(), QKeySequence("Ctrl+Q"));
}

// Locking and unlocking are checked as a pair, since unlocking must not enable more than locking
// disabled. Print is greyed from load() on and has to be greyed still after EnableMainMenu(true).
TEST_F(MainWindowTest, EnableMainMenuLocksTheSessionCommandsOnly) {
    MainWithoutInstrument window;
    window.load();
    window.EnableMainMenu(false);
    for (const char* key : {"measure", "open", "tools", "demopuff"})
        EXPECT_FALSE(window.toolbarButton(key)->isEnabled()) << key;
    EXPECT_TRUE(window.toolbarButton("export")->isEnabled()) << "left to the measuring window";
    EXPECT_TRUE(window.toolbarButton("about")->isEnabled());
    EXPECT_FALSE(window.toolbarButton("print")->isEnabled()) << "unchanged";
    // The menu's list differs from the toolbar's: mnuToolsExport is locked here while the
    // toolbar's export button stays in use, and mnuViewStats has no button at all.
    for (const char* item : {"mnuFileMeasure", "mnuFileOpen", "mnuToolsExport", "mnuToolsDemoPuff",
                             "mnuToolsOptions", "mnuViewStats"})
        EXPECT_FALSE(window.menuBar()->findChild<QAction*>(item)->isEnabled()) << item;
    EXPECT_TRUE(window.menuBar()->findChild<QAction*>("mnuHelpAbout")->isEnabled());
    window.EnableMainMenu(true);
    for (const char* key : {"measure", "open", "tools", "demopuff"})
        EXPECT_TRUE(window.toolbarButton(key)->isEnabled()) << key;
    EXPECT_FALSE(window.toolbarButton("print")->isEnabled());
}

TEST_F(MainWindowTest, AClickOnExportOpensTheWizardOverTheWindow) {
    MainWithoutInstrument window;
    window.load();
    window.show();
    auto* bar = window.findChild<QToolBar*>("tlbToolBar");
    // Options and About open their dialogs (tests/app/OptionsCommandsTest.cpp);
    // Open shows the patient list; Demo puff opens its dialog (tests/session).
    QWidget* button = bar->widgetForAction(window.toolbarButton("export"));
    ASSERT_NE(button, nullptr);
    // The watch must exist before the click, because the wizard runs inside it: the callback
    // presses cmdNav(1) to end the wizard, and only then does mouseClick return.
    ModalWatch watch("frmExport", [](QWidget* wizard) { clickButton(wizard, "cmdNav(1)"); });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(watch.shown, 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(MainWindowTest, TheQuitQuestionAnsweredNoKeepsTheProgramRunning) {
    writePreference("ConfirmExit", "1");
    MainWithoutInstrument window;
    window.load();
    window.show();
    // The area takes ownership of the widget. This child is there to show the order of closing:
    // the question comes before any child window is closed, so a No leaves it in place.
    QMdiSubWindow* child = window.mdiArea()->addSubWindow(new QWidget);
    child->show();
    script.answer(MsgResult::No);
    // close() returns false when the close event is refused, which is how the No reaches the
    // caller.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.mdiArea()->subWindowList().size(), 1) << "the child windows stay as they were";
    ASSERT_EQ(script.messages(), QStringList{"Are you sure you want to quit?"});
    EXPECT_EQ(script.shown().front().icon, MsgIcon::Question);
    EXPECT_EQ(script.shown().front().buttons, MsgButtons::YesNo);
    EXPECT_EQ(preference("WindowState"), "") << "nothing saved while the program goes on";

    // The same window is closed a second time, so the earlier refusal must leave nothing behind
    // that blocks a later close.
    script.answer(MsgResult::Yes);
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(window.mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(preference("WindowState"), "0") << "the placement is saved at unload";
}

// ConfirmExit is on, as in the test before, so the missing question is due to quit() and not to
// the setting.
TEST_F(MainWindowTest, AForcedExitAsksNothingButStillSavesThePlacement) {
    writePreference("ConfirmExit", "1");
    MainWithoutInstrument window;
    window.load();
    window.show();
    window.quit();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(preference("WindowState"), "0");
}

// ConfirmExit is left unwritten: an absent preference counts as no question.
TEST_F(MainWindowTest, WithoutConfirmExitClosingAsksNothing) {
    MainWithoutInstrument window;
    window.load();
    window.show();
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(MainWindowTest, ClosingUnloadsTheSplash) {
    MainWithoutInstrument window;
    window.load();
    window.show();
    // Made with new and never deleted here, because closing the main window is what disposes of
    // it.
    auto* splash = new frmSplash;
    splash->show();
    ASSERT_TRUE(forms().IsFormLoaded("frmSplash"));
    window.close();
    EXPECT_FALSE(forms().IsFormLoaded("frmSplash"));
    // Deferred deletes wait for an event loop, and none runs in the test body; sending them by
    // hand frees the form before the next test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(MainWindowTest, ScreenshotShowsTheToolbarOverTheBackgroundPicture) {
    MainWithoutInstrument window;
    window.load();
    window.showNormal();
    window.resize(1012, 700);
    // Lets the resize and the layout take effect before the picture is taken.
    QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    const QString file = QDir(testing_support::testOutputDir()).filePath("main-window.png");
    ASSERT_TRUE(shot.save(file));
    // The background is the dark blue picture, not the plain workspace grey.
    const QPoint inArea = window.mdiArea()->mapTo(&window, QPoint(40, 40));
    // In a plain grey red and blue are equal, so (128, 128, 128) would fail 128 > 128; only a
    // bluish pixel passes. The point is mapped to window coordinates because the picture is of the
    // whole window.
    const QColor c = shot.pixelColor(inArea);
    EXPECT_GT(c.blue(), c.red()) << c.name().toStdString();
    EXPECT_GT(window.MainBackground()->paintCount(), 0);
}

TEST_F(MainWindowTest, ShutdownUnloadsThePatientListThenClosesTheDatabase) {
    MainWithoutInstrument window;
    ASSERT_TRUE(window.load());
    ASSERT_TRUE(db::DBConnection().isOpen()) << "start-up opened the database";
    // A QPointer turns null when its object is destroyed, so the last check can ask whether the
    // form is gone without touching freed memory.
    QPointer<frmSelectPatient> patients = forms().find<frmSelectPatient>("frmSelectPatient");
    ASSERT_FALSE(patients.isNull()) << "start-up loaded the patient list";
    EXPECT_FALSE(patients->isVisible());
    window.show();
    ASSERT_TRUE(window.close());
    // The list was never used, so its empty result lets it store its layout.
    IniFile ini;
    // These values can only be read after close(), since unloading the patient list is what stores
    // them. The column layout is in the section "Dialog", out of reach of preference().
    ini.setPath(preferencesPath());
    ini.setSection("Dialog");
    ini.setKey("Column01");
    EXPECT_EQ(ini.Value(), "2880");
    EXPECT_EQ(preference("LastGroup"), "0");
    EXPECT_FALSE(db::DBConnection().isOpen());
    EXPECT_EQ(preference("WindowState"), "0");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(patients.isNull());
}

TEST_F(MainWindowTest, MeasureShowsThePatientListAndTakesTheChosenPatientOrAQuickSession) {
    MainWithoutInstrument window;
    ASSERT_TRUE(window.load());
    ASSERT_EQ(db::DBConnection().Execute("INSERT INTO Patients (Name, ID, GroupID, RaceID) VALUES (?, 1, 2, 1)",
                                         {"Doe, Jane"}),
              0);
    // Read straight after the insert, before another statement can change it. This is the number
    // the window is expected to put in CurrentPatientID.
    const int jane = static_cast<int>(db::DBConnection().lastInsertId());
    window.show();
    auto* patients = forms().find<frmSelectPatient>("frmSelectPatient");
    ASSERT_NE(patients, nullptr);
    auto* view = patients->findChild<QTreeView*>("lvwPatients");
    // Queues the press before the list is opened: the zero timer cannot fire until the list's own
    // event loop runs, and then it acts inside the open list. Copies are captured because
    // buttonName is gone by that time. Only cmdOpen needs a row, so row 0 is clicked first for it.
    auto pick = [&](const char* buttonName) {
        QTimer::singleShot(0, patients, [=] {
            if (QString(buttonName) == "cmdOpen")
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                  view->visualRect(view->model()->index(0, 0)).center());
            QTest::mouseClick(patients->findChild<QPushButton*>(buttonName), Qt::LeftButton);
        });
    };
    // 5 is a marker put in beforehand, so that a command which leaves the patient alone can be
    // told from one that sets it.
    appContext().CurrentPatientID = 5;
    pick("cmdOpen");
    window.toolbarButton("measure")->trigger();
    EXPECT_EQ(patients->findChild<QPushButton*>("cmdOpen")->text(), "Measure");
    EXPECT_EQ(appContext().CurrentPatientID, jane);

    pick("cmdQuickMeasure");
    window.toolbarButton("measure")->trigger();
    EXPECT_EQ(appContext().CurrentPatientID, 0);

    // The quick session left 0 here. Without the marker, a cancel that wrongly wrote 0 would look
    // the same as one that changed nothing.
    appContext().CurrentPatientID = 5;
    pick("cmdCancel");
    window.toolbarButton("measure")->trigger();
    EXPECT_EQ(appContext().CurrentPatientID, 5) << "a cancelled list changes nothing";

    // choosePatient hands the choice back as its result: the patient's number, or 0 for a quick
    // session. The mode passed in decides the caption of cmdOpen, "Open" here and "Measure" above.
    pick("cmdOpen");
    EXPECT_EQ(window.choosePatient(widgets::PatientListMode::Open), jane);
    EXPECT_EQ(patients->findChild<QPushButton*>("cmdOpen")->text(), "Open");
    pick("cmdQuickMeasure");
    EXPECT_EQ(window.choosePatient(widgets::PatientListMode::Measure), 0);
    window.close();
}
