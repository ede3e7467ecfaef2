/*
 * Exercises creating, editing, merging and deleting patients from the selection window and checks
 * the resulting database rows as well as the list. The commands open dialogs that hold up the
 * click or key that started them, so a test first registers what to do when the dialog appears and
 * only then triggers the command. Simple questions and warnings go to the recorded prompts, whose
 * answers are likewise queued beforehand. The list has to be shown, and for all but a new patient
 * a row selected, before a command is given.
 */
#include "tests/support/DatabaseFiles.h"
#include "core/IniFile.h"
#include "database/engine/Recordset.h"
#include "patients/PatientRecords.h"
#include "widgets/ListChoiceDialog.h"
#include "patients/windows/PatientTableModel.h"
#include "patients/windows/frmEdit.h"
#include "patients/windows/frmSelectPatient.h"
#include "tests/patients/PatientFixture.h"
#include "widgets/DateField.h"
#include "widgets/frmCAMsgBox.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

namespace {

class PatientRecordsTest : public PatientTest {
protected:
    void SetUp() override {
        // The base sets up first because the window is built from its database, context, prompts
        // and cache.
        PatientTest::SetUp();
        list = std::make_unique<frmSelectPatient>(db, context, prompts, forms, cache);
        list->load();
    }
    // Reads the result from a column called n, so the statement has to name its count that way.
    int count(const char* sql, const QVariantList& values = {}) {
        auto rs = testing_db::rowsOf(db, QString::fromLatin1(sql), values);
        return rs.field("n").toInt();
    }
    // Clicks the row as a user would, so the window's own selection handling runs. The patient
    // must be in the list at present; for others rowOfPatient gives -1 and there is no cell to
    // click.
    void selectPatient(int patientId) {
        QTreeView* v = list->listView();
        const QPoint at = v->visualRect(list->listModel()->index(list->listModel()->rowOfPatient(patientId), 0)).center();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
    }
    void clickToolbar(const char* key) {
        auto* bar = list->findChild<QToolBar*>("tlbCtxMenu");
        QTest::mouseClick(bar->widgetForAction(list->findChild<QAction*>(key)), Qt::LeftButton);
    }
    // Fills the editor's names and birth date and confirms it.
    static std::function<void(frmEdit&)> fillEditor(QString last, QString first, QDate birth) {
        return [=](frmEdit& e) {
            e.setNames(last, first);
            e.findChild<app::DateField*>("dtpBirthDate")->setDate(birth);
            QTest::mouseClick(e.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        };
    }
    // Has to be called before the command that raises the warning, since the command does not
    // return until the box is answered.
    static void answerWarning(const char* button) {
        whenShown<frmCAMsgBox>([button](frmCAMsgBox& box) {
            QTest::mouseClick(box.findChild<QPushButton*>(button), Qt::LeftButton);
        });
    }
    std::unique_ptr<frmSelectPatient> list;
};

TEST_F(PatientRecordsTest, NewPatientWarnsOfAKnownLastNameAndBirthDateAndAbortStoresNothing) {
    list->show();
    const int before = count("SELECT COUNT(*) AS n FROM Patients");
    // "Smith" is one patient's last name, 8 July 1960 another's birth date.
    whenShown<frmEdit>(fillEditor(" smith ", "Carla", QDate(1960, 7, 8)));
    answerWarning("cmdAbort");
    clickToolbar("newpatient");
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM Patients"), before);

    whenShown<frmEdit>(fillEditor("Smith", "Carla", QDate(1960, 7, 8)));
    answerWarning("cmdContinue");
    clickToolbar("newpatient");
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM Patients"), before + 1);

    // A known birth date alone gives no warning.
    whenShown<frmEdit>(fillEditor("Newman", "Nora", QDate(1960, 7, 8)));
    clickToolbar("newpatient");
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM Patients"), before + 2);
    EXPECT_EQ(prompts.unansweredCount(), 0);
}

TEST_F(PatientRecordsTest, NewPatientStoresTheEditorsValuesWithTheNextNumberAndThePracticeAsLocation) {
    app::IniFile ini;
    ini.setPath(context.SharedDataFolder + "Settings.ini");
    ini.setSection("Practice Info");
    ini.setKey("Doctor Name");
    // Only this one key is written, so the stored location is the name followed by " - " with
    // nothing after it.
    ini.setValue("Dr Ames");
    list->show();
    whenShown<frmEdit>([](frmEdit& e) {
        EXPECT_EQ(e.windowTitle(), "New Patient");
        // One more than the largest stored number, 1234.
        EXPECT_EQ(e.patientNumberText(), "1235");
        EXPECT_EQ(e.groupText(), "Default") << "the list shows All";
        e.findChild<QLineEdit*>("txtPF1")->setText(" keep blanks ");
        e.setMale(false);
        // Comes after the other fields are set because it also presses OK.
        fillEditor("Quinn", "Ada", QDate(2001, 2, 3))(e);
    });
    clickToolbar("newpatient");
    auto row = testing_db::rowsOf(db, "SELECT * FROM Patients WHERE Name = ?", {"Quinn, Ada"});
    ASSERT_FALSE(row.isEOF());
    EXPECT_EQ(row.field("ID").toInt(), 1235);
    EXPECT_EQ(row.field("GroupID").toInt(), PatientFile::Default);
    EXPECT_FALSE(row.field("Sex").toBool());
    EXPECT_EQ(row.field("BirthDate").toDateTime().date(), QDate(2001, 2, 3));
    EXPECT_EQ(row.field("Location").toString(), "Dr Ames - ");
    // Unlike the last name, which is compared without its outer blanks, this field is stored just
    // as typed.
    EXPECT_EQ(row.field("PF1").toString(), " keep blanks ");
    // The list shows and selects the new patient.
    EXPECT_EQ(list->PatientID(), row.field("PatientID").toInt());
    EXPECT_EQ(list->listModel()->patientId(list->selectedRow()), list->PatientID());
    EXPECT_TRUE(list->findChild<QPushButton*>("cmdOpen")->isEnabled());
}

TEST_F(PatientRecordsTest, NewPatientStartsInTheShownGroupAndInSelectModeEndsTheList) {
    // In this mode a new patient counts as the choice: the list closes by itself with the empty
    // tag of a confirmed selection, so nothing here clicks a button to end it.
    list->SelectMode();
    execWith(*list, [&] {
        list->chooseGroupEntry(2);  // Clinic
        whenShown<frmEdit>([](frmEdit& e) {
            EXPECT_EQ(e.groupText(), "Clinic");
            fillEditor("Vega", "Ben", QDate(1999, 9, 9))(e);
        });
        QTest::keyClick(list->listView(), Qt::Key_Insert);
    });
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->tag(), "");
    auto row = testing_db::rowsOf(db, "SELECT PatientID, GroupID FROM Patients WHERE Name = ?", {"Vega, Ben"});
    ASSERT_FALSE(row.isEOF());
    EXPECT_EQ(list->PatientID(), row.field("PatientID").toInt());
    EXPECT_EQ(row.field("GroupID").toInt(), PatientFile::Clinic);
}

TEST_F(PatientRecordsTest, EditSplitsTheNameAtTheFirstCommaAndRewritesTheRow) {
    // Gives the row a location of its own, to show that an edit leaves it alone where a new
    // patient gets the practice's.
    ASSERT_EQ(db.Execute("UPDATE Patients SET Location = 'Here' WHERE PatientID = ?", {file.smith}), 0);
    list->show();
    selectPatient(file.smith);
    whenShown<frmEdit>([](frmEdit& e) {
        EXPECT_EQ(e.windowTitle(), "Edit");
        EXPECT_EQ(e.lastName(), "Smith");
        EXPECT_EQ(e.firstName(), "Anna");
        EXPECT_EQ(e.genderItem(), 2);
        EXPECT_EQ(e.patientNumberText(), "12");
        EXPECT_EQ(e.pf1(), "tall");
        // Last name and birth date stay as stored, so the row would match itself if the duplicate
        // check did not leave out the patient being edited.
        fillEditor("Smith", "Annie", QDate(1970, 5, 1))(e);
    });
    QTest::keyClick(list->listView(), Qt::Key_F2);
    auto row = testing_db::rowsOf(db, "SELECT * FROM Patients WHERE PatientID = ?", {file.smith});
    EXPECT_EQ(row.field("Name").toString(), "Smith, Annie");
    EXPECT_EQ(row.field("Location").toString(), "Here");
    EXPECT_TRUE(prompts.messages().isEmpty()) << "the patient is not a duplicate of itself";
    EXPECT_EQ(list->listModel()->text(list->selectedRow(), 0), "Smith, Annie");
}

TEST_F(PatientRecordsTest, EditWarnsOfAnotherShownRowWithTheSameNameAndBirthDateAndStillStores) {
    list->show();
    selectPatient(file.adams);
    whenShown<frmEdit>(fillEditor("zed", "zoe", QDate(1960, 7, 8)));
    clickToolbar("edit");
    // This warning is a plain message with no way to abort, unlike the box for a new patient, so
    // the change is stored regardless and two rows carry the name.
    ASSERT_EQ(prompts.messages(),
              QStringList{"WARNING: The patient's last name and date of birth already exist in the database."});
    EXPECT_EQ(prompts.shown().first().icon, app::MsgIcon::Exclamation);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM Patients WHERE Name = 'Zed, Zoe'"), 2);
}

TEST_F(PatientRecordsTest, MergeMovesTheMeasuresAndRemovesTheSourceButNeverTheOpenPatient) {
    testing_db::addMeasure(db, {.patientId = file.brown});
    testing_db::addMeasure(db, {.patientId = file.brown});
    testing_db::addMeasure(db, {.patientId = file.smith});
    list->show();
    selectPatient(file.brown);
    whenShown<frmEditList>([&](frmEditList& d) {
        EXPECT_EQ(d.windowTitle(), "Merge Patient to");
        EXPECT_EQ(d.findChild<QLabel*>("lblList")->text(), "Existing Patients");
        auto* entries = d.findChild<QListWidget*>("lstList");
        auto* ok = d.findChild<QPushButton*>("cmdOK");
        // The six include the read-only group's patient, whom the list behind the dialog does not
        // show.
        EXPECT_EQ(entries->count(), 6) << "every patient of every group";
        EXPECT_FALSE(ok->isEnabled());
        // Clicks down the entries and checks that OK is off only on the patient being merged, who
        // cannot be the target. It stops at Smith, leaving that entry chosen for the click on OK.
        // The entries are told apart by the patient ID they carry, as names may repeat.
        for (int i = 0; i < entries->count(); ++i) {
            QListWidgetItem* item = entries->item(i);
            QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualItemRect(item).center());
            EXPECT_EQ(ok->isEnabled(), item->data(Qt::UserRole).toInt() != file.brown) << i;
            if (item->data(Qt::UserRole).toInt() == file.smith) break;
        }
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    list->findChild<QAction*>("mnuPopupMerge")->trigger();
    // Smith's own measure plus the two moved from Brown.
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM Measures WHERE PatientID = ?", {file.smith}), 3);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM Patients WHERE PatientID = ?", {file.brown}), 0);
    EXPECT_EQ(list->listModel()->rowOfPatient(file.brown), -1);
    EXPECT_EQ(list->listModel()->rowCount(), 4);

    // With Zed as the open patient the command is refused before any dialog, so no handler is
    // registered for one.
    context.CurrentPatientID = file.zed;
    selectPatient(file.zed);
    list->findChild<QAction*>("mnuPopupMerge")->trigger();
    EXPECT_EQ(prompts.messages(), QStringList{"The patient named \"Zed, Zoe\" cannot be merged because the measure "
                                              "is currently opened."});
}

TEST_F(PatientRecordsTest, AMergeThatFailsLeavesTheFileAsItWasAndIsReported) {
    testing_db::addMeasure(db, {.patientId = file.brown});
    // Makes the removal of the source patient fail. RAISE(ABORT) undoes only the statement that
    // hit it, so measures already moved go back only if the merge rolls back its whole
    // transaction.
    ASSERT_EQ(db.Execute("CREATE TRIGGER refuse BEFORE DELETE ON Patients BEGIN SELECT RAISE(ABORT, 'held'); END"), 0);
    // Read after the trigger is created, since creating it changes the file as well.
    const QByteArray before = testing_db::fileBytes(dir.filePath("vtn.mdb"));
    list->show();
    selectPatient(file.brown);
    whenShown<frmEditList>([&](frmEditList& d) {
        auto* entries = d.findChild<QListWidget*>("lstList");
        entries->setCurrentItem(entries->findItems("Smith, Anna", Qt::MatchExactly).first());
        QTest::mouseClick(d.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    list->findChild<QAction*>("mnuPopupMerge")->trigger();
    EXPECT_EQ(testing_db::fileBytes(dir.filePath("vtn.mdb")), before);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().first().startsWith("The patients could not be merged (error "));
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM Measures WHERE PatientID = ?", {file.brown}), 1);
    EXPECT_GE(list->listModel()->rowOfPatient(file.brown), 0);
}

TEST_F(PatientRecordsTest, DeleteRefusesTheOpenPatientAsksAndRemovesThePatientsMeasures) {
    testing_db::addMeasure(db, {.patientId = file.smith});
    list->show();
    context.CurrentPatientID = file.smith;
    selectPatient(file.smith);
    QTest::keyClick(list->listView(), Qt::Key_Delete);
    EXPECT_EQ(prompts.messages(), QStringList{"The patient named \"Smith, Anna\" cannot be deleted because the "
                                              "measure is currently opened."});
    // Clears the open patient and the recorded refusal, so that the messages checked next come
    // from the question alone.
    context.CurrentPatientID = 0;
    prompts.clear();
    prompts.answer(app::MsgResult::No);
    clickToolbar("delete");
    ASSERT_EQ(prompts.messages(), QStringList{"Are you sure you want to delete the patient named \"Smith, Anna\"?"});
    EXPECT_EQ(prompts.shown().first().buttons, app::MsgButtons::YesNo);
    // The second button is No, so pressing Enter by mistake deletes nothing.
    EXPECT_EQ(prompts.shown().first().defaultButton, 2);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM Patients WHERE PatientID = ?", {file.smith}), 1);

    // The row is not selected again: answering No has to leave the patient chosen for this second
    // try.
    prompts.answer(app::MsgResult::Yes);
    clickToolbar("delete");
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM Patients WHERE PatientID = ?", {file.smith}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM Measures WHERE PatientID = ?", {file.smith}), 0);
    EXPECT_EQ(list->listModel()->rowOfPatient(file.smith), -1);
}

}  // namespace
