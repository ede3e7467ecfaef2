/*
 * Drives the two notes dialogs with a person's clicks and keys, then compares what they show with
 * what the Measures table holds. A test adds its measures first and has the dialog read them with
 * setMeasureID() or load(). frmNotes2 runs modally through execWith(), whose function acts while
 * exec() waits, so the checks after it see a closed dialog. frmNotes is only shown, and its boxes
 * are read directly while it stays open.
 */
#include "tests/support/DatabaseFiles.h"
#include "database/engine/Recordset.h"
#include "patients/windows/frmNotes.h"
#include "patients/windows/frmNotes2.h"
#include "tests/patients/PatientFixture.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"
#include "widgets/FilteredLineEdit.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The helpers write and read Measures through the same connection the dialogs use, so a note
// stored by OK can be checked at once.
class NotesDialogsTest : public PatientTest {
protected:
    int measure(int patientId, const char* eye, QDateTime when) {
        testing_db::MeasureRow row;
        row.patientId = patientId;
        row.eye = eye;
        row.sessionDate = when;
        return testing_db::addMeasure(db, row);
    }
    // Gives the QVariant and not its text, so that a test can tell a null note from an empty one.
    QVariant note(int measureId) {
        return testing_db::rowsOf(db, "SELECT Notes3 FROM Measures WHERE MeasureID = ?", {measureId}).field("Notes3");
    }
    // A refused click is a fatal failure, but it only returns from this helper. execWith() then
    // sees the failure and closes the dialog, so exec() does not wait for ever.
    static void finish(frmNotes2& d, const char* button) {
        ASSERT_TRUE(testing_support::clickAsPerson(d.findChild<QPushButton*>(button)));
    }
};

// The blocks share one measure and run in order: the note stored by the second is what the later
// ones expect to find unchanged.
TEST_F(NotesDialogsTest, MeasureNoteShowsTheStoredNoteAndAnEmptyBoxKeepsIt) {
    const int id = measure(file.smith, "R", QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
    {
        frmNotes2 d(db, prompts);
        ASSERT_TRUE(d.setMeasureID(id));
        EXPECT_EQ(d.notes(), "") << "a null note";
        execWith(d, [&] { finish(d, "cmdOK"); });
        EXPECT_TRUE(note(id).isNull()) << "an empty box writes nothing";
    }
    {
        frmNotes2 d(db, prompts);
        ASSERT_TRUE(d.setMeasureID(id));
        execWith(d, [&] {
            EXPECT_EQ(testing_support::focusedName().toStdString(), "txtNotes");
            // The comma, the semicolon and both kinds of quotes are dropped and the spaces stay,
            // which leaves "Dry eye left mild" to be stored.
            testing_support::typeAsPerson("Dry eye, \"left\"; 'mild'");
            finish(d, "cmdOK");
        });
        EXPECT_EQ(d.tag(), "");
        EXPECT_EQ(note(id).toString(), "Dry eye left mild");
    }
    {
        // A new dialog is made for each step, so notes() shows what was read from the file and not
        // what an earlier box still held.
        frmNotes2 d(db, prompts);
        ASSERT_TRUE(d.setMeasureID(id));
        EXPECT_EQ(d.notes(), "Dry eye left mild");
        execWith(d, [&] {
            testing_support::pressAsPerson(Qt::Key_A, Qt::ControlModifier);
            testing_support::pressAsPerson(Qt::Key_Delete);
            EXPECT_TRUE(d.findChild<QPlainTextEdit*>("txtNotes")->toPlainText().isEmpty());
            finish(d, "cmdOK");
        });
        EXPECT_EQ(note(id).toString(), "Dry eye left mild") << "clearing the box keeps the note";
    }
    frmNotes2 cancelled(db, prompts);
    ASSERT_TRUE(cancelled.setMeasureID(id));
    execWith(cancelled, [&] {
        testing_support::typeAsPerson("other");
        finish(cancelled, "cmdCancel");
    });
    // The tag tells the caller how the dialog ended: "cancel" here, empty after the OK above.
    EXPECT_EQ(cancelled.tag(), "cancel");
    EXPECT_EQ(note(id).toString(), "Dry eye left mild");

    frmNotes2 missing(db, prompts);
    // No measure has this id, yet setMeasureID() gives true: only a read that fails makes it
    // false.
    ASSERT_TRUE(missing.setMeasureID(id + 100));
    execWith(missing, [&] {
        testing_support::typeAsPerson("lost");
        finish(missing, "cmdOK");
    });
    // Counting over the whole table shows both that no other measure took the text and that no row
    // was added for it.
    EXPECT_EQ(testing_db::rowsOf(db, "SELECT COUNT(*) AS n FROM Measures WHERE Notes3 = 'lost'").field("n").toInt(), 0);
}

TEST_F(NotesDialogsTest, ExamNotesComeFromTheNewestMeasureOfEachEyeOnly) {
    const int older = measure(file.smith, "R", QDateTime(QDate(2023, 1, 1), QTime(9, 0)));
    const int newer = measure(file.smith, "R", QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
    // Only the older row has Meds. If empty fields were filled from earlier measures, "Timolol"
    // would show up in the box below.
    ASSERT_EQ(db.Execute("UPDATE Measures SET Meds = 'Timolol', Notes1 = 'old' WHERE MeasureID = ?", {older}), 0);
    ASSERT_EQ(db.Execute("UPDATE Measures SET Conditions = 'Glaucoma', Notes1 = 'new' WHERE MeasureID = ?", {newer}),
              0);
    frmNotes d(db, prompts, file.smith);
    ASSERT_TRUE(d.load());
    EXPECT_EQ(d.windowTitle(), "Notes: Smith, Anna");
    EXPECT_EQ(d.box(frmNotes::Meds, 0)->text(), "") << "the newest row's empty field stays empty";
    EXPECT_EQ(d.box(frmNotes::Conditions, 0)->text(), "Glaucoma");
    EXPECT_EQ(d.box(frmNotes::Notes1, 0)->text(), "new");
    for (int row = 0; row < frmNotes::RowCount; ++row)
        EXPECT_EQ(d.box(frmNotes::Row(row), 1)->text(), "") << "no left-eye measure";

    // With no patient to name, load() still succeeds and the title is the general one.
    frmNotes nobody(db, prompts, 0);
    ASSERT_TRUE(nobody.load());
    EXPECT_EQ(nobody.windowTitle(), "Exam notes");
}

TEST_F(NotesDialogsTest, TickedRowsCopyTheRightNoteToTheLeftAsItIsTyped) {
    frmNotes d(db, prompts, file.smith);
    ASSERT_TRUE(d.load());
    d.show();
    auto* copyMeds = d.findChild<QCheckBox*>("chkCopyMeds");
    // A click into a box selects its text; End puts the caret after it to go on.
    auto typeAtEnd = [](QWidget* box, const char* typed) {
        ASSERT_TRUE(testing_support::clickAsPerson(box));
        testing_support::pressAsPerson(Qt::Key_End);
        testing_support::typeAsPerson(typed);
    };
    app::FilteredLineEdit* rightMeds = d.box(frmNotes::Meds, 0);
    typeAtEnd(rightMeds, "Latan");
    ASSERT_TRUE(testing_support::clickAsPerson(copyMeds));
    EXPECT_EQ(d.box(frmNotes::Meds, 1)->text(), "Latan") << "ticking copies at once";
    // The left box follows each key while the row is ticked: "Latan" and then o"prost, less its
    // quote, make "Latanoprost".
    typeAtEnd(rightMeds, "o\"prost");
    EXPECT_EQ(d.box(frmNotes::Meds, 1)->text(), "Latanoprost");
    auto* rightConditions = d.box(frmNotes::Conditions, 0);
    // The filter differs by row: here the comma goes but the double quote stays, unlike in Meds.
    typeAtEnd(rightConditions, "a\"b,c");
    EXPECT_EQ(rightConditions->text(), "a\"bc");
    EXPECT_EQ(d.box(frmNotes::Conditions, 1)->text(), "") << "its row is not ticked";

    auto* all = d.findChild<QCheckBox*>("chkCopyAll");
    ASSERT_TRUE(testing_support::clickAsPerson(all));
    EXPECT_EQ(d.box(frmNotes::Conditions, 1)->text(), "a\"bc");
    // A ticked row's left box can still be typed in, and its text stays there until the right box
    // changes.
    typeAtEnd(d.box(frmNotes::Notes2, 1), "left only");
    ASSERT_TRUE(testing_support::clickAsPerson(all));
    EXPECT_FALSE(copyMeds->isChecked());
    EXPECT_EQ(d.box(frmNotes::Notes2, 1)->text(), "left only") << "unticking changes no text";
    // With the tick gone the "x" stays on the right, so the left box keeps "Latanoprost".
    typeAtEnd(rightMeds, "x");
    EXPECT_EQ(d.box(frmNotes::Meds, 1)->text(), "Latanoprost");

    // A click into a filled box selects its whole text: the next key replaces it.
    ASSERT_TRUE(testing_support::clickAsPerson(d.box(frmNotes::Notes2, 1)));
    testing_support::typeAsPerson("new");
    EXPECT_EQ(d.box(frmNotes::Notes2, 1)->text(), "new");
}

}  // namespace
