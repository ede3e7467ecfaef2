// What the patient records do when the file is locked by another holder under
// their open windows: each read tells the engine's number and nothing is
// shown or stored from it.
#include "database/engine/JetErrors.h"
#include "patients/MeasureNotes.h"
#include "patients/PatientNumbers.h"
#include "patients/PatientRecords.h"
#include "patients/windows/frmEdit.h"
#include "patients/windows/frmNotes.h"
#include "patients/windows/frmNotes2.h"
#include "patients/windows/frmSelectPatient.h"
#include "patients/windows/PatientTableModel.h"
#include "tests/patients/PatientFixture.h"
#include "widgets/FilteredLineEdit.h"
#include "widgets/ListChoiceDialog.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

const QString PatientsUnread = "The patients could not be read from the database (error 3260).";
const QString MeasuresUnread = "The measurements could not be read from the database (error 3260).";

class LockedFile : public ShownPatientListTest {
protected:
    int patientCount() {
        db::Statement st(db, "SELECT COUNT(*) FROM Patients");
        EXPECT_TRUE(st.next()) << st.errorText().toStdString();
        return st.value(0).toInt();
    }
    void selectPatient(int patientId) {
        QTreeView* v = list->listView();
        const int row = list->listModel()->rowOfPatient(patientId);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(list->listModel()->index(row, 0)).center());
    }
    // Runs act and tells whether a dialog of type T was shown meanwhile (and
    // closes it, so that a wrongly shown one never waits for an answer).
    template <typename T>
    bool showsDialog(const std::function<void()>& act) {
        bool shown = false;
        const auto closeShown = [&shown] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                    shown = true;
                    d->reject();
                }
            return shown;
        };
        testing_support::OnceDuringWaits whileActing(closeShown);
        act();
        testing_support::letTimersDueWithin(20);  // one the action put off
        closeShown();
        return shown;
    }
};

TEST_F(LockedFile, EveryPatientReadGivesTheLockedNumberAndNothingRead) {
    const auto shortDate = [](const QDate& d) { return d.toString("dd/MM/yyyy"); };
    const int measure = testing_db::addMeasure(db, {.patientId = file.smith});
    const struct {
        const char* read;
        std::function<std::pair<int, bool>()> errorAndEmpty;
    } cases[] = {
        {"ReadPatient", [&] { auto r = patients::ReadPatient(db, file.smith); return std::pair{r.error, !r.value}; }},
        {"PatientNumberUsed", [&] { auto r = patients::PatientNumberUsed(db, 12); return std::pair{r.error, !r.value}; }},
        {"NameAndBirthDateExist",
         [&] {
             auto r = patients::NameAndBirthDateExist(db, "Smith", QDate(1960, 7, 8), shortDate);
             return std::pair{r.error, !r.value};
         }},
        {"AllocatePatientNumber",
         [&] {
             auto r = patients::AllocatePatientNumber(db);
             return std::pair{r.error, r.value.number == 0 && !r.value.full};
         }},
        {"ReadMeasureNote", [&] { auto r = patients::ReadMeasureNote(db, measure); return std::pair{r.error, !r.value}; }},
        {"ReadNewestExamNotes",
         [&] { auto r = patients::ReadNewestExamNotes(db, file.smith, "R"); return std::pair{r.error, !r.value.found}; }},
        {"ReadPatientName", [&] { auto r = patients::ReadPatientName(db, file.smith); return std::pair{r.error, !r.value}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        const auto [readable, nothing] = c.errorAndEmpty();
        ASSERT_EQ(readable, 0);
        EXPECT_FALSE(nothing) << "the unlocked file gives its rows";
    }
    lockFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        const auto [error, nothing] = c.errorAndEmpty();
        EXPECT_EQ(error, db::err::Locked);
        EXPECT_TRUE(nothing);
    }
}

// New Patient, Edit and Merge each read before they show their dialog: a failed
// read is told and no dialog offers what could not be read.
TEST_F(LockedFile, RecordCommandsTellTheFailedReadAndShowNoDialog) {
    selectPatient(file.brown);
    lockFile();
    EXPECT_FALSE(showsDialog<frmEdit>([&] { clickToolbar("newpatient"); }));
    EXPECT_FALSE(showsDialog<frmEdit>([&] { clickToolbar("edit"); }));
    EXPECT_FALSE(showsDialog<frmEditList>([&] { list->findChild<QAction*>("mnuPopupMerge")->trigger(); }));
    EXPECT_EQ(prompts.messages(), QStringList({PatientsUnread, PatientsUnread, PatientsUnread}));
    for (const auto& shown : prompts.shown()) EXPECT_EQ(shown.icon, app::MsgIcon::Critical);
    unlockFile();
    EXPECT_EQ(patientCount(), 6);
}

// A group or race list that cannot be read keeps the editor from showing, rather
// than offering a box with only "Add New...".
TEST_F(LockedFile, AnEditorWhoseListsCannotBeReadIsNotShown) {
    for (const char* table : {"Races", "Groups"}) {
        SCOPED_TRACE(table);
        prompts.clear();
        ASSERT_EQ(db.Execute(QString("ALTER TABLE %1 RENAME TO Kept").arg(table)), 0);
        frmEdit editor(db, context, prompts);
        EXPECT_FALSE(editor.load());
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_TRUE(prompts.messages().first().startsWith("The patients could not be read from the database (error "));
        selectPatient(file.smith);
        EXPECT_FALSE(showsDialog<frmEdit>([&] { clickToolbar("edit"); }));
        EXPECT_FALSE(showsDialog<frmEdit>([&] { clickToolbar("newpatient"); }));
        ASSERT_EQ(db.Execute(QString("ALTER TABLE Kept RENAME TO %1").arg(table)), 0);
    }
    EXPECT_EQ(patientCount(), 6);
}

// The editor's OK asks the file whether a changed number is taken; unread, it
// lets no number through and stays open with what was typed.
TEST_F(LockedFile, TheEditorsNumberCheckTellsTheFailureAndKeepsTheEditorOpen) {
    selectPatient(file.smith);
    bool stayedOpen = false;
    whenShown<frmEdit>([&](frmEdit& e) {
        e.findChild<QLineEdit*>("txtID")->setText("77");
        lockFile();
        QTest::mouseClick(e.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        stayedOpen = e.isVisible();
        EXPECT_EQ(e.patientNumberText(), "77");
        unlockFile();
        QTest::mouseClick(e.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    clickToolbar("edit");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(prompts.messages().value(0), PatientsUnread);
    db::Statement st(db, "SELECT ID FROM Patients WHERE PatientID = ?");
    st.bind(1, file.smith);
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toInt(), 77) << "stored once the file could be read";
}

// A new patient is stored only once the file has told whether the name and birth
// date are known; "Add New..." tells a group that could not be stored.
TEST_F(LockedFile, NewPatientStoresNothingWhenTheDuplicateCheckCannotRead) {
    whenShown<frmEdit>([&](frmEdit& e) {
        e.setNames("Quinn", "Ada");
        lockFile();
        prompts.answerInput(QString("Ward 9"));
        auto* groups = e.findChild<QComboBox*>("cboGroups");
        const int before = groups->count();
        groups->setFocus();
        groups->setCurrentIndex(groups->count() - 2);
        QTest::keyClick(groups, Qt::Key_Down);
        EXPECT_EQ(groups->count(), before);
        EXPECT_EQ(groups->currentIndex(), -1) << "no group chosen for a name not stored";
        groups->setCurrentIndex(0);
        QTest::mouseClick(e.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    clickToolbar("newpatient");
    EXPECT_EQ(prompts.messages(),
              QStringList({"The group could not be added to the database (error 3260).", PatientsUnread}));
    unlockFile();
    EXPECT_EQ(patientCount(), 6);
}

TEST_F(LockedFile, NotesDialogsTellTheFailedReadAndAnUnstoredNoteStaysOpen) {
    const int measure = testing_db::addMeasure(db, {.patientId = file.smith});
    ASSERT_EQ(db.Execute("UPDATE Measures SET Meds = 'Timolol', Notes3 = 'seen' WHERE MeasureID = ?", {measure}), 0);
    lockFile();
    frmNotes exam(db, prompts, file.smith);
    EXPECT_FALSE(exam.load());
    EXPECT_EQ(exam.windowTitle(), "Exam notes");
    EXPECT_EQ(exam.box(frmNotes::Meds, 0)->text(), "");
    frmNotes2 note(db, prompts);
    EXPECT_FALSE(note.setMeasureID(measure));
    EXPECT_EQ(note.notes(), "");
    EXPECT_EQ(prompts.messages(), QStringList({PatientsUnread, MeasuresUnread}));

    prompts.clear();
    bool stayedOpen = false;
    execWith(note, [&] {
        note.findChild<QPlainTextEdit*>("txtNotes")->setPlainText("later");
        QTest::mouseClick(note.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        stayedOpen = note.isVisible();
        unlockFile();
        QTest::mouseClick(note.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(prompts.messages(), QStringList{"The note could not be stored in the database (error 3260)."});
    EXPECT_EQ(note.tag(), "");
    EXPECT_TRUE(exam.load()) << "the unlocked file reads";
    EXPECT_EQ(exam.box(frmNotes::Meds, 0)->text(), "Timolol");
}

}  // namespace
