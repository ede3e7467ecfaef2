// The patient list worked with the keys alone: a row reached with the keys is
// chosen as a click chooses it, the keys staying in the list, and so is the
// row a typed name finds; a name that finds nobody chooses nobody.
#include "patients/windows/PatientTableModel.h"
#include "patients/windows/frmEdit.h"
#include "patients/windows/frmSelectPatient.h"
#include "tests/patients/PatientFixture.h"
#include "tests/support/EventWaits.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"
#include "input/FocusedButtonEnter.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeView>

#include <functional>
#include <vector>

namespace {

using testing_support::focusedName;
using testing_support::pressAsPerson;

// The list's three uses: the mode its caller sets before showing it.
enum Mode { Open, Measure, Select };
void setMode(frmSelectPatient& w, Mode mode) {
    if (mode == Open) w.OpenMode();
    else if (mode == Measure) w.MeasureMode();
    else w.SelectMode();
}

class PatientListKeysTest : public PatientTest {
protected:
    // The list as it shows with no patient remembered, in the group of that
    // combo entry.
    std::unique_ptr<frmSelectPatient> makeWindow(int groupEntry = 0) {
        auto w = std::make_unique<frmSelectPatient>(db, context, prompts, forms, cache);
        w->load();
        w->chooseGroupEntry(groupEntry);
        return w;
    }
    static bool pressAll(const std::vector<Qt::Key>& keys) {
        for (Qt::Key key : keys)
            if (!pressAsPerson(key)) return false;
        return true;
    }
    // The patient of the highlighted row, 0 when none is.
    static int highlighted(frmSelectPatient& w) {
        return w.selectedRow() < 0 ? 0 : w.listModel()->patientId(w.selectedRow());
    }
    // Open and the four record commands of the row: on or grey, each alike.
    static bool openOn(frmSelectPatient& w) { return w.findChild<QPushButton*>("cmdOpen")->isEnabled(); }
    static bool rowCommandsOn(frmSelectPatient& w) {
        const bool edit = w.findChild<QAction*>("edit")->isEnabled();
        for (const char* name : {"delete", "mnuPopupEdit", "mnuPopupMerge", "mnuPopupDelete"})
            EXPECT_EQ(w.findChild<QAction*>(name)->isEnabled(), edit) << name;
        return edit;
    }
};

// The list in the order of its names: "" (a patient without a name),
// "adams, Carl", "Brown, Bob", "Smith, Anna", "Zed, Zoe". Tabbing in puts the
// keys on the first row without choosing it; a key that stays on that row
// chooses it all the same.
TEST_F(PatientListKeysTest, ARowReachedWithTheKeysIsChosenAsAClickChoosesIt) {
    const struct {
        const char* name;
        int groupEntry;  // 0 All, 1 the read-only Archive, 2 Clinic: Brown alone
        std::vector<Qt::Key> keys;
        int PatientFile::*patient;
        bool commandsOn;
    } cases[] = {
        {"Down", 0, {Qt::Key_Down}, &PatientFile::adams, true},
        {"Down twice", 0, {Qt::Key_Down, Qt::Key_Down}, &PatientFile::brown, true},
        {"End", 0, {Qt::Key_End}, &PatientFile::zed, true},
        {"End then Up", 0, {Qt::Key_End, Qt::Key_Up}, &PatientFile::smith, true},
        {"Down then Home", 0, {Qt::Key_Down, Qt::Key_Home}, &PatientFile::blank, true},
        {"Page Down", 0, {Qt::Key_PageDown}, &PatientFile::zed, true},
        {"End then Page Up", 0, {Qt::Key_End, Qt::Key_PageUp}, &PatientFile::blank, true},
        {"Up on the first row", 0, {Qt::Key_Up}, &PatientFile::blank, true},
        {"Home on the first row", 0, {Qt::Key_Home}, &PatientFile::blank, true},
        {"Down on a group's only row", 2, {Qt::Key_Down}, &PatientFile::brown, true},
        {"End on a group's only row", 2, {Qt::Key_End}, &PatientFile::brown, true},
        {"Space on the first row", 0, {Qt::Key_Space}, &PatientFile::blank, true},
        {"Space on a read-only row", 1, {Qt::Key_Space}, &PatientFile::olga, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = makeWindow(c.groupEntry);
        w->show();
        ASSERT_TRUE(testing_support::tabTo("lvwPatients"));
        ASSERT_EQ(w->PatientID(), 0);
        ASSERT_FALSE(openOn(*w));
        ASSERT_TRUE(pressAll(c.keys));
        EXPECT_EQ(highlighted(*w), file.*c.patient) << "the row the keys are on";
        EXPECT_EQ(w->PatientID(), file.*c.patient) << "the row reached is the chosen patient";
        EXPECT_EQ(openOn(*w), c.commandsOn);
        EXPECT_EQ(rowCommandsOn(*w), c.commandsOn);
        EXPECT_EQ(focusedName(), "lvwPatients") << "the keys stay in the list";
    }
}

// Brown reached with Down twice; then each key acts on Brown as on a clicked row.
TEST_F(PatientListKeysTest, F2DeleteAndEnterActOnTheRowTheKeysChose) {
    const char* deleteQuestion = "Are you sure you want to delete the patient named \"Brown, Bob\"?";
    QString edited;
    const struct {
        const char* name;
        Qt::Key key;
        const char* edited;  // the last name the editor showed; "": no editor
        const char* asked;   // the question asked; "": none
        bool confirms;           // the list ends with Brown chosen
    } cases[] = {
        {"F2 edits", Qt::Key_F2, "Brown", "", false},
        {"Delete asks to delete", Qt::Key_Delete, "", deleteQuestion, false},
        {"Enter confirms", Qt::Key_Return, "", "", true},
        {"Enter on the keypad confirms", Qt::Key_Enter, "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        auto w = makeWindow();
        w->MeasureMode();
        edited.clear();
        if (c.key == Qt::Key_F2)
            whenShown<frmEdit>([&edited](frmEdit& editor) {
                edited = editor.lastName();
                pressAsPerson(Qt::Key_Escape);
            });
        ASSERT_NO_FATAL_FAILURE(execWith(*w, [&] {
            ASSERT_TRUE(testing_support::tabTo("lvwPatients"));
            ASSERT_TRUE(pressAll({Qt::Key_Down, Qt::Key_Down, c.key}));
            // The window manager gives the list its activation back once the
            // editor has gone.
            if (c.key == Qt::Key_F2) QApplication::setActiveWindow(w.get());
            if (w->isVisible()) {
                EXPECT_EQ(focusedName(), "lvwPatients");
                ASSERT_TRUE(pressAsPerson(Qt::Key_Escape));
            }
        }));
        EXPECT_EQ(edited.toStdString(), c.edited);
        EXPECT_EQ(prompts.messages().join(" | ").toStdString(), c.asked);
        EXPECT_EQ(w->tag().toStdString(), c.confirms ? "" : "cancel");
        EXPECT_EQ(w->PatientID(), file.brown);
    }
}

// A name or number typed on the list chooses the row it finds as the arrows
// choose theirs: the patient, Open and the row's commands follow that row, and
// Enter, once it has ended the search, confirms it. A search that finds
// nothing chooses nobody.
TEST_F(PatientListKeysTest, TheRowATypedNameFindsIsChosenAsARowReachedWithTheKeys) {
    const struct {
        const char* name;
        Mode mode;
        int groupEntry;               // 0 All, 1 the read-only Archive
        std::vector<Qt::Key> before;  // keys pressed on the list before typing
        const char* typed;
        int PatientFile::*patient;  // the row highlighted and chosen; nullptr: none
        bool commandsOn;
    } cases[] = {
        {"a name at the first use, Open", Open, 0, {}, "sm", &PatientFile::smith, true},
        {"a name at the first use, Measure", Measure, 0, {}, "ZE", &PatientFile::zed, true},
        {"a name at the first use, Select", Select, 0, {}, "b", &PatientFile::brown, true},
        {"a number", Measure, 0, {}, "7", &PatientFile::brown, true},
        {"a name after Down chose another", Open, 0, {Qt::Key_Down}, "sm", &PatientFile::smith, true},
        {"a name in a read-only group", Measure, 1, {}, "ol", &PatientFile::olga, false},
        {"a name found nowhere at the first use", Measure, 0, {}, "q", nullptr, false},
        {"a name found nowhere after Down", Open, 0, {Qt::Key_Down}, "q", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int patient = c.patient ? file.*c.patient : 0;
        auto w = makeWindow(c.groupEntry);
        setMode(*w, c.mode);
        ASSERT_NO_FATAL_FAILURE(execWith(*w, [&] {
            ASSERT_TRUE(testing_support::tabTo("lvwPatients"));
            ASSERT_TRUE(pressAll(c.before));
            ASSERT_TRUE(testing_support::typeAsPerson(QString::fromLatin1(c.typed)));
            EXPECT_EQ(focusedName(), "txtSearch");
            EXPECT_EQ(highlighted(*w), patient);
            EXPECT_EQ(w->PatientID(), patient) << "the row found is the chosen patient";
            EXPECT_EQ(openOn(*w), c.commandsOn);
            EXPECT_EQ(rowCommandsOn(*w), c.commandsOn);
            ASSERT_TRUE(pressAsPerson(Qt::Key_Return));
            EXPECT_EQ(focusedName(), "lvwPatients") << "the first Enter ends the search";
            EXPECT_TRUE(w->isVisible());
            ASSERT_TRUE(pressAsPerson(Qt::Key_Return));
            if (w->isVisible()) pressAsPerson(Qt::Key_Escape);
        }));
        EXPECT_EQ(w->tag().toStdString(), c.commandsOn ? "" : "cancel") << "the second Enter confirms";
        EXPECT_EQ(w->PatientID(), patient);
    }
}

// How a use of the list ends: false when a person could not do so.
using Ending = std::function<bool(frmSelectPatient&)>;

// The list as the main window keeps it: its owner, which has the keys
// whenever the list is not shown.
class PatientListOpeningTest : public PatientListKeysTest {
protected:
    void SetUp() override {
        PatientListKeysTest::SetUp();
        mainWindow.show();
    }
    // As a window manager does, the keys go back to the main window once the
    // list has gone; the offscreen platform leaves them with the hidden list.
    [[nodiscard]] bool backToMainWindow() {
        mainWindow.activateWindow();
        return testing_support::waitUntil([this] { return QApplication::activeWindow() == &mainWindow; });
    }
    // A person acts once the list shown is on the screen with the keys in it.
    [[nodiscard]] static bool keysIn(frmSelectPatient& w) {
        return testing_support::waitUntil([&w] { return w.isAncestorOf(QApplication::focusWidget()); });
    }
    // The list in measure mode, already used once and left so when lastUse is
    // given; none when that use could not be made.
    std::unique_ptr<frmSelectPatient> listUsedOnce(const Ending& lastUse) {
        auto w = std::make_unique<frmSelectPatient>(db, context, prompts, forms, cache, &mainWindow);
        w->load();
        w->MeasureMode();
        if (!backToMainWindow()) return nullptr;
        if (!lastUse) return w;
        bool ended = false;
        execWith(*w, [&] {
            ended = keysIn(*w) && lastUse(*w) && !w->isVisible();
            if (w->isVisible()) w->close();  // left open, it would hold the test
        });
        return ended && backToMainWindow() ? std::move(w) : nullptr;
    }

    QWidget mainWindow;
};

Ending clickOn(const char* button) {
    return [button](frmSelectPatient& w) { return testing_support::clickAsPerson(w.findChild<QPushButton*>(button)); };
}
Ending keyOn(const char* control, Qt::Key key) {
    return [control, key](frmSelectPatient&) { return testing_support::tabTo(control) && pressAsPerson(key); };
}

// However the last use ended, the list opens with the keys in it: a name typed
// at once chooses the row it finds, Enter ends the search and Enter confirms.
TEST_F(PatientListOpeningTest, EveryOpeningPutsTheKeysInTheListWhereTypingSearches) {
    QObject rulesOwner;
    app::FocusedButtonEnter::install(&rulesOwner);  // the main window's rule for Enter on a focused button
    const struct {
        const char* name;
        Ending lastUse;  // how the use before this opening ended; none: the first use
    } cases[] = {
        {"first use", nullptr},
        {"after Tab to Cancel and Enter", keyOn("cmdCancel", Qt::Key_Return)},
        {"after Tab to Cancel and Space", keyOn("cmdCancel", Qt::Key_Space)},
        {"after Esc on the group box", keyOn("cboGroups", Qt::Key_Escape)},
        {"after Cancel clicked", clickOn("cmdCancel")},
        {"after Quick Measure clicked", clickOn("cmdQuickMeasure")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = listUsedOnce(c.lastUse);
        ASSERT_TRUE(w) << "the use before could not be made";
        bool inList = false;
        ASSERT_NO_FATAL_FAILURE(execWith(*w, [&] {
            ASSERT_TRUE(keysIn(*w));
            inList = focusedName() == "lvwPatients";
            EXPECT_TRUE(inList) << "the keys are on " << focusedName().toStdString();
            if (!inList) {
                ASSERT_TRUE(testing_support::clickAsPerson(w->findChild<QPushButton*>("cmdCancel")));
                return;
            }
            ASSERT_TRUE(testing_support::typeAsPerson("sm"));
            EXPECT_EQ(focusedName(), "txtSearch");
            EXPECT_EQ(w->findChild<QLineEdit*>("txtSearch")->text().toStdString(), "sm");
            EXPECT_EQ(highlighted(*w), file.smith);
            ASSERT_TRUE(pressAll({Qt::Key_Return, Qt::Key_Return}));
            if (w->isVisible()) pressAsPerson(Qt::Key_Escape);
        }));
        if (!inList) continue;
        EXPECT_EQ(w->tag().toStdString(), "") << "Enter confirms the patient found";
        EXPECT_EQ(w->PatientID(), file.smith);
    }
}

// A name or number that finds nobody, often a new patient's, chooses nobody,
// whatever its first letters, a key or an earlier use chose: no row
// highlighted, the confirm button and the row's commands greyed, Enter ends
// the search and Enter then does nothing. Letters taken back to a match
// choose its row again; the list's next use opens with nobody chosen.
TEST_F(PatientListOpeningTest, ATextThatFindsNobodyChoosesNobodyNowAndAtTheNextOpening) {
    const int moss = file.addPatient(db, "Moss, Mia", 45, PatientFile::Default, QDate(1985, 6, 7), false);
    // The list: "", "adams, Carl" 120, "Brown, Bob" 7, "Moss, Mia" 45, "Smith, Anna" 12, "Zed, Zoe" 1234.
    enum Before { InThisUse, InAnEarlierUse };  // when the keys before the search were pressed
    const struct {
        const char* name;
        Mode mode;
        std::vector<Qt::Key> keys;  // pressed on the list before the search
        Before before;
        int chosenBefore;
        bool byToolbar;     // the search opened with the toolbar's Search, else typed on the list
        const char* typed;  // finds nobody
        int takenBack;      // Backspaces that bring it back to a text finding...
        int found;          // ...this patient
    } cases[] = {
        {"a name whose first letters found Smith, Open", Open, {}, InThisUse, 0, false, "smx", 1, file.smith},
        {"a name after Down chose Adams, Measure", Measure, {Qt::Key_Down}, InThisUse, file.adams, false, "mox", 1,
         moss},
        {"a name after an earlier use chose Adams, Measure", Measure, {Qt::Key_Down}, InAnEarlierUse, file.adams,
         false, "mox", 1, moss},
        {"a name after End chose Zed, Select", Select, {Qt::Key_End}, InThisUse, file.zed, false, "zzq", 2, file.zed},
        {"a number after Down chose Adams, Open", Open, {Qt::Key_Down}, InThisUse, file.adams, false, "79", 1,
         file.brown},
        {"a number after End chose Zed, Measure", Measure, {Qt::Key_End}, InAnEarlierUse, file.zed, false, "129", 1,
         file.adams},
        {"a number at the first use, Select", Select, {}, InThisUse, 0, false, "79", 1, file.brown},
        {"a name in the toolbar's search, Measure", Measure, {Qt::Key_Down}, InThisUse, file.adams, true, "mox", 1,
         moss},
        {"a name in the toolbar's search, Select", Select, {Qt::Key_End}, InAnEarlierUse, file.zed, true, "smx", 1,
         file.smith},
    };
    const auto expectNobodyChosen = [](frmSelectPatient& w, const char* when) {
        EXPECT_EQ(highlighted(w), 0) << when;
        EXPECT_EQ(w.PatientID(), 0) << when;
        EXPECT_FALSE(openOn(w)) << when;
        EXPECT_FALSE(rowCommandsOn(w)) << when;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = listUsedOnce(nullptr);
        ASSERT_TRUE(w);
        setMode(*w, c.mode);
        if (c.before == InAnEarlierUse) {
            ASSERT_NO_FATAL_FAILURE(execWith(*w, [&] {
                ASSERT_TRUE(keysIn(*w));
                ASSERT_TRUE(pressAll(c.keys));
                ASSERT_TRUE(pressAsPerson(Qt::Key_Escape));
            }));
            ASSERT_TRUE(backToMainWindow());
        }
        ASSERT_NO_FATAL_FAILURE(execWith(*w, [&] {
            ASSERT_TRUE(keysIn(*w));
            if (c.before == InThisUse) {
                ASSERT_TRUE(pressAll(c.keys));
            }
            ASSERT_EQ(focusedName(), "lvwPatients");
            ASSERT_EQ(highlighted(*w), c.chosenBefore);
            if (c.byToolbar) {
                auto* bar = w->findChild<QToolBar*>("tlbCtxMenu");
                ASSERT_TRUE(testing_support::clickAsPerson(bar->widgetForAction(w->findChild<QAction*>("search"))));
                EXPECT_EQ(highlighted(*w), c.chosenBefore) << "the search's prompt chooses nobody else";
            }
            const QString typed = QString::fromLatin1(c.typed);
            ASSERT_TRUE(testing_support::typeAsPerson(typed));
            EXPECT_EQ(focusedName(), "txtSearch");
            expectNobodyChosen(*w, "typed");
            for (int press = 0; press < c.takenBack; ++press) ASSERT_TRUE(pressAsPerson(Qt::Key_Backspace));
            EXPECT_EQ(highlighted(*w), c.found) << "taken back to a match";
            EXPECT_EQ(w->PatientID(), c.found);
            EXPECT_TRUE(openOn(*w));
            EXPECT_TRUE(rowCommandsOn(*w));
            ASSERT_TRUE(testing_support::typeAsPerson(typed.right(c.takenBack)));
            expectNobodyChosen(*w, "typed again");
            ASSERT_TRUE(pressAsPerson(Qt::Key_Return));
            EXPECT_EQ(focusedName(), "lvwPatients") << "the first Enter ends the search";
            expectNobodyChosen(*w, "after the search");
            ASSERT_TRUE(pressAsPerson(Qt::Key_Return));
            EXPECT_TRUE(w->isVisible()) << "the second Enter confirms nobody";
            if (w->isVisible()) pressAsPerson(Qt::Key_Escape);
        }));
        EXPECT_EQ(w->tag().toStdString(), "cancel");
        EXPECT_EQ(w->PatientID(), 0);
        ASSERT_TRUE(backToMainWindow());
        ASSERT_NO_FATAL_FAILURE(execWith(*w, [&] {
            ASSERT_TRUE(keysIn(*w));
            ASSERT_EQ(focusedName(), "lvwPatients");
            expectNobodyChosen(*w, "at the next use");
            ASSERT_TRUE(pressAsPerson(Qt::Key_Return));
            EXPECT_TRUE(w->isVisible()) << "Enter at the next use confirms nobody";
            if (w->isVisible()) pressAsPerson(Qt::Key_Escape);
        }));
        EXPECT_EQ(w->tag().toStdString(), "cancel");
    }
}

}  // namespace
