#include "tests/support/DatabaseFiles.h"
#include "database/engine/Recordset.h"
#include "patients/windows/PatientTableModel.h"
#include "patients/windows/frmEdit.h"
#include "patients/windows/frmSelectPatient.h"
#include "tests/patients/PatientFixture.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

// The patient editor's names and data fields, typed as a person types them:
// a click or Tab into the box, then keys to whatever has the focus.
namespace {

using testing_support::clickAsPerson;
using testing_support::pressAsPerson;
using testing_support::typeAsPerson;

class PatientEditorTypingTest : public PatientTest {
protected:
    static QLineEdit* box(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(name); }
    static std::string text(QWidget& w, const char* name) { return box(w, name)->text().toStdString(); }
    // The focused box's text is selected: the keys replace it, and Backspace
    // alone empties it.
    static void typeOver(const QString& typed) {
        if (typed.isEmpty())
            pressAsPerson(Qt::Key_Backspace);
        else
            typeAsPerson(typed);
    }
    static void retype(QWidget& w, const char* name, const QString& typed) {
        ASSERT_TRUE(clickAsPerson(box(w, name)));
        typeOver(typed);
    }
};

// Each case opens the editor on a patient's names, as Edit does: the focus is in
// the last name with its text selected, so the person just types over it.
TEST_F(PatientEditorTypingTest, NamesDropQuotesAndSeparatorsTakeProperCaseOnLeavingAndGateOk) {
    const struct {
        const char* last;
        const char* first;
        const char* lastShown;
        const char* firstShown;
        bool ok;
    } cases[] = {
        {"  SMITH-JONES  o'\"b,r;", "mARY anne", "Smith-jones  Obr", "Mary Anne", true},
        {"", "", "", "", false},
        {"Doe", "", "Doe", "", false},
        {"   ", "Jane", "", "Jane", false},
        {"Doe", "  ", "Doe", "", false},
        {"o'neil", "j", "Oneil", "J", true},
    };
    for (const auto& c : cases) {
        frmEdit e(db, context, prompts);
        ASSERT_TRUE(e.load());
        e.setNames("Old", "Name");
        e.setPatientNumber("55");
        execWith(e, [&] {
            EXPECT_EQ(testing_support::focusedName().toStdString(), "txtLastName");
            typeOver(c.last);
            pressAsPerson(Qt::Key_Tab);
            EXPECT_EQ(testing_support::focusedName().toStdString(), "txtFirstName");
            typeOver(c.first);
            pressAsPerson(Qt::Key_Tab);
            typeAsPerson("9");  // the number box takes no keys
            EXPECT_EQ(text(e, "txtID"), "55");
            EXPECT_EQ(text(e, "txtLastName"), c.lastShown) << c.last;
            EXPECT_EQ(text(e, "txtFirstName"), c.firstShown) << c.first;
            EXPECT_EQ(e.findChild<QPushButton*>("cmdOK")->isEnabled(), c.ok) << c.last << "/" << c.first;
            if (!clickAsPerson(e.findChild<QPushButton*>("cmdCancel"))) e.close();
        });
    }
}

TEST_F(PatientEditorTypingTest, ANewPatientTypedFromTheListIsStoredAsTyped) {
    frmSelectPatient list(db, context, prompts, forms, cache);
    list.load();
    list.show();
    testing_support::whenShown<frmEdit>([](frmEdit& e) {
        retype(e, "txtLastName", "quinn");
        pressAsPerson(Qt::Key_Tab);
        typeAsPerson("ada lou");
        retype(e, "txtPF1", " keep blanks ");
        pressAsPerson(Qt::Key_Tab);
        typeAsPerson("Ref. 7, \"B\"");
        if (!clickAsPerson(e.findChild<QPushButton*>("cmdOK"))) e.close();
    });
    auto* bar = list.findChild<QToolBar*>("tlbCtxMenu");
    ASSERT_TRUE(clickAsPerson(bar->widgetForAction(list.findChild<QAction*>("newpatient"))));
    auto row = testing_db::rowsOf(db, "SELECT * FROM Patients WHERE Name = ?", {"Quinn, Ada Lou"});
    ASSERT_FALSE(row.isEOF());
    EXPECT_EQ(row.field("PF1").toString().toStdString(), " keep blanks ");
    EXPECT_EQ(row.field("PF2").toString().toStdString(), "Ref. 7, \"B\"");
    EXPECT_EQ(list.listModel()->patientId(list.selectedRow()), row.field("PatientID").toInt());
}

}  // namespace
