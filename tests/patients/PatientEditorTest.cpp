/*
 * Checks the patient editor's rules: which numbers and groups OK accepts, how groups and races are
 * added from their boxes, when the on-screen keyboard opens and which dates count as past. Most
 * tests start from makeEditor(), change one thing and look at the prompts, the tag or the file.
 * Answers to input prompts are queued before the step that asks, because the prompt is answered
 * while that step still runs.
 */
#include "tests/support/DatabaseFiles.h"
#include "database/engine/Recordset.h"
#include "patients/windows/frmEdit.h"
#include "tests/patients/PatientFixture.h"
#include "widgets/OnScreenKeyboard.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class PatientEditorTest : public PatientTest {
protected:
    // Fills in everything but the names. OK stays disabled until both are there, so a test that
    // clicks it calls setNames() first. The load is checked with EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    std::unique_ptr<frmEdit> makeEditor(const QString& number = "55") {
        auto e = std::make_unique<frmEdit>(db, context, prompts);
        EXPECT_TRUE(e->load());
        e->setGenderItems(QIcon(), QIcon());
        e->setMale(true);
        e->setPatientNumber(number);
        e->setGroupID(PatientFile::Default);
        return e;
    }
    static QLineEdit* box(frmEdit& e, const char* name) { return e.findChild<QLineEdit*>(name); }
    static QPushButton* ok(frmEdit& e) { return e.findChild<QPushButton*>("cmdOK"); }
};

TEST_F(PatientEditorTest, OkRefusesAUsedNumberAndZeroAndTakesANegativeOne) {
    // The tag is the number the editor is opened with, and the number is what the box holds when
    // OK is clicked. 12 is Smith's in the file, so changing to it is refused while keeping it is
    // not; 0 is refused even when unchanged.
    const struct {
        const char* number;
        const char* tag;
        QString message;
    } cases[] = {
        {"12", "", "The ID was already used by another patient.\r\nPlease choose another value."},
        {"0", "0", "The ID cannot be \"0\".\r\nPlease choose another value."},
        {"", "", "The ID field cannot be left in blank."},
        {"12", "12", ""},  // the patient's own number
        {"-3", "-3", ""},
        {"56", "", ""},
    };
    for (const auto& c : cases) {
        auto e = makeEditor(c.tag);
        box(*e, "txtID")->setText(c.number);
        e->setNames("Doe", "Jane");
        prompts.clear();
        execWith(*e, [&] {
            QTest::mouseClick(ok(*e), Qt::LeftButton);
            // A refused OK leaves the editor open, and exec() would not return without this
            // Cancel. It also sets the tag to "cancel", which tells refused cases from accepted
            // ones below.
            if (e->isVisible()) QTest::mouseClick(e->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
        });
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts.messages().isEmpty()) << c.number;
            EXPECT_EQ(e->tag(), "") << c.number;
        } else {
            EXPECT_EQ(prompts.messages(), QStringList{c.message}) << c.number;
            EXPECT_EQ(prompts.shown().first().icon, app::MsgIcon::Information);
            EXPECT_EQ(e->tag(), "cancel") << c.number;
        }
    }
}

TEST_F(PatientEditorTest, OkNamesTheMissingGroupAndTheGroupBoxOffersNoReadOnlyOrAllGroup) {
    auto e = makeEditor();
    auto* groups = e->findChild<QComboBox*>("cboGroups");
    QStringList entries;
    for (int i = 0; i < groups->count(); ++i) entries << groups->itemText(i);
    // Of the file's five groups, "All", the stray "ALL" and the read-only "Archive" are left out.
    EXPECT_EQ(entries, QStringList({"Clinic", "Default", "Add New..."}));
    // Undoes the group makeEditor() chose, so that the group is the one thing OK finds missing.
    groups->setCurrentIndex(-1);
    e->setNames("Doe", "Jane");
    execWith(*e, [&] {
        QTest::mouseClick(ok(*e), Qt::LeftButton);
        QTest::mouseClick(e->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(prompts.messages(), QStringList{"Please, select an item from the Groups field."});
}

TEST_F(PatientEditorTest, AddNewRefusesAllAndListedNamesAndAnAddedGroupSurvivesCancel) {
    auto e = makeEditor();
    e->show();
    auto* groups = e->findChild<QComboBox*>("cboGroups");
    // Stands on the entry before the last and steps down with a key: with three entries, from
    // index 1 to "Add New..." at 2. The key matters because Qt emits activated() for a user's
    // choice and not for setCurrentIndex().
    auto chooseAddNew = [&] {
        groups->setFocus();
        groups->setCurrentIndex(groups->count() - 2);
        QTest::keyClick(groups, Qt::Key_Down);
    };
    prompts.answerInput(QString("aLL"));
    chooseAddNew();
    EXPECT_EQ(prompts.messages().last(), "Invalid group name.\r\nChoose another group name.");
    EXPECT_EQ(groups->currentIndex(), 0);
    // The listed name is "Default", so names are compared without regard to case.
    prompts.answerInput(QString("default"));
    chooseAddNew();
    EXPECT_EQ(prompts.messages().last(),
              "The group named \"default\" already exists.\r\nChoose another group name.");
    EXPECT_FALSE(e->ReLoadGroups());

    prompts.answerInput(QString("Ward 9"));
    chooseAddNew();
    EXPECT_EQ(groups->currentText(), "Ward 9");
    EXPECT_TRUE(e->ReLoadGroups());
    QTest::mouseClick(e->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    EXPECT_EQ(e->tag(), "cancel");
    // The group is stored as soon as it is named, not by OK, so the caller has to reload its
    // groups even after Cancel.
    EXPECT_TRUE(e->ReLoadGroups());
    auto rows = testing_db::rowsOf(db, "SELECT ReadOnly FROM Groups WHERE \"Group\" = ?", {"Ward 9"});
    ASSERT_FALSE(rows.isEOF());
    EXPECT_FALSE(rows.field("ReadOnly").toBool());
}

TEST_F(PatientEditorTest, AnEmptyRaceTableAsksForARaceAsTheEditorLoads) {
    // Patients go first, as each of them refers to a race by its RaceID.
    ASSERT_EQ(db.Execute("DELETE FROM Patients"), 0);
    ASSERT_EQ(db.Execute("DELETE FROM Races"), 0);
    prompts.answerInput(QString("Nordic"));
    auto e = makeEditor();
    ASSERT_FALSE(prompts.shown().isEmpty());
    EXPECT_EQ(prompts.shown().first().title, "Enter a new race name");
    EXPECT_EQ(e->findChild<QComboBox*>("cboRaces")->currentText(), "Nordic");
    EXPECT_GT(e->chosenRaceId(), 0);
}

TEST_F(PatientEditorTest, TouchHooksOpenTheKeyboardOnNameAndDataBoxesOnly) {
    QStringList opened;
    // Stands in for the keyboard and records which box asked for it and whether it asked for
    // capitals.
    app::setOnScreenKeyboard(context, forms, [&](QLineEdit* edit, bool capitals) {
        opened << edit->objectName() + (capitals ? "+caps" : "");
    });
    context.bShowKeyboard = true;
    auto e = makeEditor();
    e->show();
    for (const char* name : {"txtLastName", "txtID", "txtPF2"}) QTest::mouseClick(box(*e, name), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList({"txtLastName+caps", "txtPF2"}));
    // The function refers to the local list of opened boxes, so it must be removed before the test
    // returns.
    app::removeOnScreenKeyboard();
}

// Today is passed in, so the result does not depend on the clock; today itself does not count as
// past.
TEST(frmEditDates, CheckDateIsTrueOnlyBeforeToday) {
    const QDate today(2024, 6, 15);
    EXPECT_TRUE(frmEdit::CheckDate(QDate(2024, 6, 14), today));
    EXPECT_FALSE(frmEdit::CheckDate(today, today));
    EXPECT_FALSE(frmEdit::CheckDate(QDate(2030, 1, 1), today));
}

}  // namespace
