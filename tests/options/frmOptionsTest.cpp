/*
 * Drives a live options dialog, mostly with the clicks and keys a person would use, and checks
 * what it shows, what it saves and what it changes at once in the shared app context. A test first
 * puts settings, ports, drive kinds and context fields in place, then calls open(), because the
 * dialog reads them while it loads. Controls are looked up by object name, so renaming one in the
 * dialog breaks its tests at run time, not at compile time. File choices and message boxes go
 * through the script object: an answer is queued before the click that needs it, and the messages
 * are read afterwards.
 */
#include "charting/windows/UpDownControl.h"
#include "options/windows/frmOptions.h"
#include "tests/options/OptionsFixture.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"
#include "widgets/TouchPopups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace options;

namespace {

// Adds the dialog's own helpers to the options fixture. The helpers that stand for a person's
// action report a refused click as false, so a test can stop at the step that failed instead of at
// a later, misleading check.
class OptionsDialogTest : public OptionsTest {
protected:
    // The caller owns the dialog. It is shown without a nested event loop, so the call returns
    // with the dialog still up and the test goes on working it.
    std::unique_ptr<frmOptions> open() {
        // The port probe captures the fixture and looks into ports when it is called, so the
        // dialog must not outlive the test body. Holding it in a local unique_ptr there ensures
        // that.
        auto dialog = std::make_unique<frmOptions>(
            OptionsServices{app::appContext(), script, forms, navigator, db, probes(),
                            [this](int port) { return ports.contains(port); }});
        dialog->load();
        dialog->show();
        return dialog;
    }
    // Finds a child by object name and type. A wrong name and a wrong type both end the same way:
    // a recorded failure and a null result. EXPECT is used because ASSERT cannot return from a
    // function that gives a value, so a caller that dereferences the result at once will crash
    // after the failure is recorded.
    template <typename T = QWidget>
    static T* control(frmOptions& d, const char* name) {
        T* c = d.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    [[nodiscard]] static bool click(frmOptions& d, const char* name) {
        return testing_support::clickAsPerson(control<QPushButton>(d, name));
    }
    // Pages count from 0: the general page is 0, the names are on 1 and the column layout is on 3.
    // A control must be on the page shown before it can be clicked, so tests switch pages first.
    [[nodiscard]] static bool tab(frmOptions& d, int index) {
        return testing_support::clickTab(control<QTabBar>(d, "tbsOptions"), index);
    }
    // Stored spin values with both names, as a practice's settings hold them.
    void storeSpinValues(const char* maxMeasures, const char* backupFreq) {
        // Values go in as text and are not checked here, so a test can store one outside the
        // range, such as 400 days.
        setSetting("Main", "MaxMeasures", maxMeasures);
        setSetting("Main", "DBBackupFreq", backupFreq);
        // Without both names a changed spin value would leave Apply disabled, and the test could
        // not save it.
        setSetting("Practice Info", "Doctor Name", "Dr. A");
        setSetting("Practice Info", "Practice Name", "Clinic");
    }
    static bool applyEnabled(frmOptions& d) { return control<QPushButton>(d, "cmdApply")->isEnabled(); }
    // A person replaces a box's text: a click into it, Ctrl+A, then the keys
    // (Backspace alone empties it).
    static void type(frmOptions& d, const char* box, const QString& text) {
        // A failed ASSERT leaves only this helper. The test itself carries on, with the old text
        // still in the box.
        ASSERT_TRUE(testing_support::clickAsPerson(control<QLineEdit>(d, box)));
        testing_support::pressAsPerson(Qt::Key_A, Qt::ControlModifier);
        // Typing an empty string presses no key, which would leave the old text selected but
        // present.
        if (text.isEmpty())
            testing_support::pressAsPerson(Qt::Key_Backspace);
        else
            testing_support::typeAsPerson(text);
    }
    // Sets the check state in code instead of clicking, so the layout page need not be shown. The
    // dialog still hears of it through the tree's item change signal.
    static void tickRow(frmOptions& d, int row, bool on) {
        control<QTreeWidget>(d, "lvwLayout")->topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    // The COM port numbers that the probe reports as present. Fill it before open(), since the
    // port list is built during loading.
    QList<int> ports;
};

}  // namespace

TEST_F(OptionsDialogTest, OpensOnGeneralWithApplyDisabledAndTheStoredValues) {
    storeSpinValues("2", "400");
    auto d = open();
    EXPECT_EQ(d->currentTab(), 0);
    EXPECT_TRUE(control(*d, "picOptions(0)")->isVisible());
    EXPECT_FALSE(control(*d, "picOptions(1)")->isVisible());
    EXPECT_FALSE(applyEnabled(*d));
    EXPECT_EQ(control<QLineEdit>(*d, "txtMaxMeasures")->text(), "2");
    // 400 is above the limit of 365, and the box falls back to 1 instead of being cut to 365. The
    // 2 stored for the other box is within its range and stays.
    EXPECT_EQ(control<QLineEdit>(*d, "txtBKPFreq")->text(), "1");
    EXPECT_EQ(control<QLineEdit>(*d, "txtDBFileName")->text(), path("vtn.mdb"));
    EXPECT_EQ(control<QLineEdit>(*d, "txtDoctorName")->text(), "Dr. A");
    EXPECT_EQ(control<QTreeWidget>(*d, "lvwLayout")->topLevelItemCount(), 8);
    EXPECT_TRUE(script.messages().isEmpty());
}

TEST_F(OptionsDialogTest, TheApplyRule) {
    auto d = open();
    // Names: both needed, blanks do not count; the name boxes drop the four keys.
    ASSERT_TRUE(tab(*d, 1));
    // The four characters dropped are the apostrophe, comma, semicolon and double quote. Spaces
    // and the full stop stay, and Apply is still off because the practice name is empty.
    type(*d, "txtDoctorName", "Dr. O'Neil, Jr; \"X\"");
    EXPECT_EQ(control<QLineEdit>(*d, "txtDoctorName")->text(), "Dr. ONeil Jr X");
    EXPECT_FALSE(applyEnabled(*d));
    type(*d, "txtPracticeName", "   ");
    EXPECT_FALSE(applyEnabled(*d));
    type(*d, "txtPracticeName", "Eye Care");
    EXPECT_TRUE(applyEnabled(*d));
    type(*d, "txtPracticeName", "");
    EXPECT_FALSE(applyEnabled(*d));
    // A click into a name box selects its whole text, so the keys replace it.
    ASSERT_TRUE(testing_support::clickAsPerson(control<QLineEdit>(*d, "txtDoctorName")));
    testing_support::typeAsPerson("Dr. Q");
    EXPECT_EQ(control<QLineEdit>(*d, "txtDoctorName")->text().toStdString(), "Dr. Q");
    // Reset and a ticked row enable it whatever the names.
    ASSERT_TRUE(tab(*d, 3));
    ASSERT_TRUE(click(*d, "cmdReset"));
    EXPECT_TRUE(applyEnabled(*d));
    // Reset has just enabled Apply, so this shows that clearing the last of the eight rows takes
    // that back.
    for (int row = 0; row < 8; ++row) tickRow(*d, row, false);
    EXPECT_FALSE(applyEnabled(*d)) << "no column left";
    // One ticked row is enough, even though the practice name was emptied above.
    tickRow(*d, 6, true);
    EXPECT_TRUE(applyEnabled(*d));
    EXPECT_EQ(control<QTreeWidget>(*d, "lvwLayout")->topLevelItem(6)->text(1), "2325") << "the default width";
    // A check box follows the names rule again.
    ASSERT_TRUE(tab(*d, 0));
    // On its caption: the box is wider than the caption, and a click beside it is no click.
    auto* confirmExit = control<QCheckBox>(*d, "chkConfirmExit");
    // The toggle makes the dialog judge by the names again. The practice name is empty, so Apply
    // goes off although the ticked row had enabled it.
    ASSERT_TRUE(testing_support::clickAsPerson(confirmExit, QPoint(8, confirmExit->height() / 2)));
    EXPECT_FALSE(applyEnabled(*d));
}

TEST_F(OptionsDialogTest, OkWithAnEmptyNameSavesShowsTheMessageAndStaysOnPracticeInfo) {
    ports = {3};
    auto d = open();
    // Index 0 is the entry for no port, so index 1 is COM3, the one port present.
    control<QComboBox>(*d, "cmbPort")->setCurrentIndex(1);  // a COM entry enables Apply
    ASSERT_TRUE(applyEnabled(*d));
    ASSERT_TRUE(click(*d, "cmdOK"));
    EXPECT_EQ(script.messages(), QStringList{"Please complete the User and Company Name in the Information Tab"});
    EXPECT_EQ(script.shown().back().icon, app::MsgIcon::Information);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->currentTab(), 1);
    EXPECT_TRUE(control(*d, "picOptions(1)")->isVisible());
    // The message does not hold back the save: the port is already in the settings while the
    // dialog waits for the names.
    EXPECT_EQ(setting("Device", "Port"), "3") << "saved before the message";
    EXPECT_EQ(setting("Practice Info", "Doctor Name"), "");

    type(*d, "txtDoctorName", "Dr. B");
    type(*d, "txtPracticeName", " Clinic ");
    ASSERT_TRUE(click(*d, "cmdOK"));
    EXPECT_FALSE(d->isVisible());
    // The raw file is read so that the blanks around the name count: " Clinic " must be stored
    // with both of them. Blanks alone do not make a name, but those around one are kept.
    EXPECT_TRUE(readRaw(settingsPath()).contains("Practice Name= Clinic \n"));
}

TEST_F(OptionsDialogTest, APortPickedThenCancelKeepsTheRunsPortButNotTheSetting) {
    ports = {1, 4};
    setSetting("Device", "Port", "1");
    // The port in use and the stored port are separate values. Both start at 1 so that the end can
    // show which of them moved.
    app::appContext().ComPortNumber = 1;
    auto d = open();
    auto* list = control<QComboBox>(*d, "cmbPort");
    // Two ports and the entry for none.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentText(), "COM1");
    list->setCurrentIndex(list->findText("COM4"));
    EXPECT_EQ(app::appContext().ComPortNumber, 4);
    ASSERT_TRUE(click(*d, "cmdCancel"));
    EXPECT_FALSE(d->isVisible());
    // Picking COM4 took effect in the running program at once, and Cancel does not put 1 back.
    // Only the setting keeps its old value.
    EXPECT_EQ(app::appContext().ComPortNumber, 4);
    EXPECT_EQ(setting("Device", "Port"), "1");
}

TEST_F(OptionsDialogTest, APortThatIsGoneBecomesNoneAtOnce) {
    ports = {2};
    // Port 5 is not among the ports present, so loading shows no selection and sets the running
    // port to 0. This correction does not count as a change by the person, so Apply stays
    // disabled.
    app::appContext().ComPortNumber = 5;
    auto d = open();
    EXPECT_EQ(control<QComboBox>(*d, "cmbPort")->currentText(), "---none selected---");
    EXPECT_EQ(app::appContext().ComPortNumber, 0);
    EXPECT_FALSE(applyEnabled(*d));
}

// The keys go to the window a person types in, with the keys in a control of
// the page shown; the window system sends Shift+Tab as a back tab.
TEST_F(OptionsDialogTest, CtrlTabAndCtrlShiftTabGoToTheNextAndThePreviousPageAndWrap) {
    auto d = open();
    ASSERT_TRUE(testing_support::clickAsPerson(control(*d, "txtDBFileName")));
    // Joins the numbers of all visible pages, so a page left showing behind the new one gives a
    // text such as "0,1" and fails the comparison, which currentTab() alone would not reveal.
    const auto shownPage = [&] {
        QStringList shown;
        for (int i = 0; i < frmOptions::TabCount; ++i)
            if (control(*d, QStringLiteral("picOptions(%1)").arg(i).toLatin1())->isVisible()) shown << QString::number(i);
        return shown.join(",").toStdString();
    };
    // Each row continues from the page the one before it left, starting at 0. Five steps forward
    // wrap from 4 to 0, and the first step back wraps from 0 to 4. One row sends Shift with a
    // plain Tab, so both forms of the key must work.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } presses[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_Tab, Qt::ControlModifier, 2},
        {Qt::Key_Tab, Qt::ControlModifier, 3},
        {Qt::Key_Tab, Qt::ControlModifier, 4},
        {Qt::Key_Tab, Qt::ControlModifier, 0},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 4},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 3},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
    };
    int press = 0;
    for (const auto& p : presses) {
        SCOPED_TRACE(++press);
        ASSERT_TRUE(testing_support::pressAsPerson(p.key, p.modifiers));
        EXPECT_EQ(d->currentTab(), p.page);
        EXPECT_EQ(shownPage(), std::to_string(p.page));
    }
}

// Up and Down in a spin box step its value as its arrows do, Page Up and Page
// Down ten at a time, held within its range. A change by the keys is a change
// of the spin control: Apply follows the names rule and saves the value.
TEST_F(OptionsDialogTest, TheSpinBoxesStepWithTheKeysWithinTheirRange) {
    storeSpinValues("2", "358");
    auto d = open();
    // Steps build on one another. From 2, Up stops at 4, and Page Down from 3 would reach -7 but
    // is held at 1. From 358, Page Up would reach 368 but is held at 365; later 364 less ten is
    // 354, and Up gives 355. The last value of each list is what the settings must hold after
    // Apply.
    const struct {
        const char* box;
        std::vector<std::pair<Qt::Key, const char*>> steps;  // a key and the value it leaves shown
    } boxes[] = {
        {"txtMaxMeasures",
         {{Qt::Key_Up, "3"}, {Qt::Key_Up, "4"}, {Qt::Key_Up, "4"}, {Qt::Key_Down, "3"}, {Qt::Key_PageDown, "1"},
          {Qt::Key_Down, "1"}}},
        {"txtBKPFreq",
         {{Qt::Key_PageUp, "365"}, {Qt::Key_Up, "365"}, {Qt::Key_Down, "364"}, {Qt::Key_PageDown, "354"},
          {Qt::Key_Up, "355"}}},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        ASSERT_TRUE(testing_support::tabTo(b.box));
        for (const auto& [key, shown] : b.steps) {
            ASSERT_TRUE(testing_support::pressAsPerson(key));
            EXPECT_EQ(control<QLineEdit>(*d, b.box)->text().toStdString(), shown);
            EXPECT_EQ(testing_support::focusedName().toStdString(), b.box) << "the keys stay in the box";
        }
    }
    EXPECT_TRUE(applyEnabled(*d)) << "the names are complete";
    ASSERT_TRUE(click(*d, "cmdApply"));
    EXPECT_EQ(setting("Main", "MaxMeasures"), "1");
    EXPECT_EQ(setting("Main", "DBBackupFreq"), "355");
}

TEST_F(OptionsDialogTest, ADatabaseChangeAsksForARestartAtTheNextSave) {
    testing_db::createSeeded(path("vtn.mdb"), db);
    db::Database other;
    testing_db::createSeeded(path("other.mdb"), other);
    // Only the file on disk is needed from here on, not an open connection to it.
    other.Close();
    writeText("notes.txt", "text");
    // With both names stored, OK can save and close instead of stopping for the names.
    setSetting("Practice Info", "Doctor Name", "Dr. A");
    setSetting("Practice Info", "Practice Name", "Clinic");
    struct Case { QString typed; bool changed; };
    // The current database and a text file ask for no restart. Another database does, and so does
    // a path where no file exists yet.
    for (const Case& c : {Case{path("vtn.mdb"), false}, Case{path("notes.txt"), false},
                          Case{path("other.mdb"), true}, Case{path("new.mdb"), true}}) {
        // A new dialog for each case, so that a restart noted in one cannot carry over into the
        // next.
        auto d = open();
        auto* box = control<QLineEdit>(*d, "txtDBFileName");
        // Sets the whole path in a single change, so no half-typed path is seen on the way.
        box->setText(c.typed);
        ASSERT_TRUE(click(*d, "cmdOK"));
        EXPECT_EQ(d->RestartNeeded(), c.changed) << c.typed.toStdString();
    }
    // Typing letter by letter passes paths that name nothing: the database is
    // marked changed even when the text ends as it began.
    auto d = open();
    type(*d, "txtDBFileName", path("vtn.mdb"));
    EXPECT_TRUE(applyEnabled(*d));
    ASSERT_TRUE(click(*d, "cmdApply"));
    EXPECT_TRUE(d->RestartNeeded());
}

TEST_F(OptionsDialogTest, TheBrowseButtonsRefuseDrivesAndFilesThatCannotServe) {
    testing_db::createSeeded(path("vtn.mdb"), db);
    QDir().mkpath(path("usb"));
    QDir().mkpath(path("cd"));
    QDir().mkpath(path("disk"));
    writeText("notes.txt", "text");
    // Kinds are given for the folders alone; a file chosen below one counts as lying on that
    // drive.
    drives[path("usb")] = DriveKind::Removable;
    drives[path("cd")] = DriveKind::CdRom;
    unwritable << path("usb");
    auto d = open();
    auto* dbBox = control<QLineEdit>(*d, "txtDBFileName");
    const QString before = dbBox->text();
    const struct { QString chosen; QString message; } refusals[] = {
        {path("usb/vtn.mdb"), "The VTN database can not be located on a removable or CD-ROM drive type."},
        {path("cd/vtn.mdb"), "The VTN database can not be located on a removable or CD-ROM drive type."},
        {path("vtn.mdb"), "The database named \"" + path("vtn.mdb") + "\" is not a valid VTN database."},
        {path("notes.txt"), "The database named \"" + path("notes.txt") + "\" is not a valid VTN database."},
    };
    for (const auto& r : refusals) {
        // Clearing first lets the whole message list be compared, so a second, unexpected message
        // fails too. The answer must be queued before the click, which runs the file choice to its
        // end.
        script.clear();
        script.answerPath(r.chosen);
        ASSERT_TRUE(click(*d, "cmdDBFileName"));
        EXPECT_EQ(script.messages(), QStringList{r.message});
        EXPECT_EQ(dbBox->text(), before);
    }
    script.clear();
    // A file that does not exist yet is accepted when its folder is on an ordinary drive.
    script.answerPath(path("disk/new.mdb"));
    ASSERT_TRUE(click(*d, "cmdDBFileName"));
    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_EQ(dbBox->text(), path("disk/new.mdb"));

    auto* folderBox = control<QLineEdit>(*d, "txtBKPFolder");
    for (const QString& folder : {path("usb"), path("cd")}) {
        script.clear();
        script.answerPath(folder);
        ASSERT_TRUE(click(*d, "cmdBKPFolder"));
        EXPECT_EQ(script.messages().size(), 1) << folder.toStdString();
        EXPECT_NE(folderBox->text(), folder);
    }
    // The list was cleared at the start of each round, so this message comes from the last folder,
    // the CD-ROM one.
    EXPECT_TRUE(script.wasShown("The VTN backup database can not be located on a CD-ROM drive type."));
    script.clear();
    // The same folder was refused through the browse button, where the box kept its old text.
    folderBox->setText(path("usb"));  // typed: warned, and kept
    EXPECT_EQ(script.messages(),
              QStringList{"The VTN backup database can not be located on a non writable removable drive."});
    EXPECT_EQ(folderBox->text(), path("usb"));
}

TEST_F(OptionsDialogTest, TouchModeHidesTheSpinArrowsAndTheBoxesOpenTheUpDownPopup) {
    app::appContext().bShowKeyboard = true;
    // Declared before the guard and the dialog. Locals are destroyed in reverse order, so the
    // dialog goes first, then the hook, and the list the hook writes to goes last.
    QStringList opened;
    // The hook goes with the test, also when a refused press ends it early.
    const auto unhook = qScopeGuard([] { app::setUpDownPopup(nullptr); });
    app::setUpDownPopup([&](QWidget* spin) {
        opened << spin->objectName();
        // The hook receives the hidden spin control, not the box that was clicked. Inside this
        // lambda the local name hides the fixture's control() helper.
        auto* control = qobject_cast<charting::UpDownControl*>(spin);
        control->setValue(control->value() - 1);
    });
    auto d = open();
    EXPECT_FALSE(control(*d, "updMaxMeasures")->isVisible());
    EXPECT_FALSE(control(*d, "updBKPFreq")->isVisible());
    EXPECT_TRUE(control<QCheckBox>(*d, "chkShowKeyboard")->isChecked());
    ASSERT_TRUE(testing_support::clickAsPerson(control(*d, "txtMaxMeasures")));
    ASSERT_TRUE(testing_support::clickAsPerson(control(*d, "txtBKPFreq")));
    EXPECT_EQ(opened, (QStringList{"updMaxMeasures", "updBKPFreq"}));
    EXPECT_EQ(control<QLineEdit>(*d, "txtMaxMeasures")->text(), "3");
    EXPECT_EQ(control<QLineEdit>(*d, "txtBKPFreq")->text(), "0");

    ASSERT_TRUE(testing_support::clickAsPerson(control<QCheckBox>(*d, "chkShowKeyboard")));
    EXPECT_FALSE(app::appContext().bShowKeyboard) << "at once";
    ASSERT_TRUE(testing_support::clickAsPerson(control(*d, "txtMaxMeasures")));
    // Still two: with the keyboard option off, a click into the box opens no pop-up, without the
    // dialog being reopened.
    EXPECT_EQ(opened.size(), 2);
    ASSERT_TRUE(click(*d, "cmdCancel"));
    EXPECT_FALSE(app::appContext().bShowKeyboard) << "Cancel does not undo it";
}

TEST_F(OptionsDialogTest, CleaningModeWantsChangesSavedFirstThenLeavesForTheCleaningDialog) {
    auto d = open();
    ASSERT_TRUE(tab(*d, 3));
    // Reset leaves a change waiting to be saved without needing any names, as this test stores
    // none.
    ASSERT_TRUE(click(*d, "cmdReset"));
    ASSERT_TRUE(tab(*d, 0));
    ASSERT_TRUE(click(*d, "cmdClean"));
    EXPECT_EQ(script.messages(), QStringList{"Please save the changes before continuing."});
    EXPECT_EQ(navigator.cleaningDialogs, 0);
    EXPECT_TRUE(d->isVisible());
    // Saving settles the waiting change, so the same button now closes the dialog and asks the
    // navigator for the cleaning dialog once.
    ASSERT_TRUE(click(*d, "cmdApply"));
    ASSERT_TRUE(click(*d, "cmdClean"));
    EXPECT_EQ(navigator.cleaningDialogs, 1);
    EXPECT_FALSE(d->isVisible());
}
