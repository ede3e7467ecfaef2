/*
 * Checks the groups and races that a user can edit, first through the lookup functions on a seeded
 * database, then through TablesPage with real clicks and keys. Page tests follow one path: prepare
 * rows, load and show the page, choose a row, press a button, then compare the list on screen with
 * the rows in the database. Dialogs block the click that opens them, so their answers, whether
 * ModalSteps, scripted input or a whenShown handler, must be set up before that click. Failures
 * are provoked by triggers that make the database refuse one kind of statement.
 */
#include "options/LookupTables.h"
#include "options/windows/TablesPage.h"
#include "tests/options/OptionsFixture.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"
#include "widgets/frmInput.h"
#include "database/engine/Statement.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <gtest/gtest.h>

using namespace options;

namespace {

// A seeded file: groups "All" (1) and "Default" (2), races "(Unknown)" (1),
// "Asian", "Black", "Caucasian", "Hispanic".
class TablesTest : public OptionsTest {
protected:
    // The base must run first, since path() needs its temporary folder.
    void SetUp() override {
        OptionsTest::SetUp();
        testing_db::createSeeded(path("vtn.mdb"), db);
    }
    int addGroup(const QString& name, bool readOnly) {
        // A read-only group is stored with -1 and an ordinary one with 0, not with 1 and 0.
        EXPECT_EQ(db.Execute("INSERT INTO Groups ([Group], ReadOnly) VALUES (?, ?)", {name, readOnly ? -1 : 0}), 0);
        return static_cast<int>(db.lastInsertId());
    }
    int raceId(const QString& name) { return scalar("SELECT RaceID FROM Races WHERE Race = ?", {name}); }
    int addPatient(const QString& name, int groupId, int raceId) {
        EXPECT_EQ(db.Execute("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (?, ?, 1, ?)",
                             {groupId, name, raceId}), 0);
        return static_cast<int>(db.lastInsertId());
    }
    // Gives the first column of the first row as a number, or -1 when there is no row. A query for
    // a missing row therefore cannot be mistaken for a stored 0.
    int scalar(const QString& sql, const QVariantList& params = {}) {
        db::Statement st(db, sql);
        st.bindAll(params);
        return st.next() ? st.value(0).toInt() : -1;
    }
    int field(const char* column, int patientId) {
        return scalar(QStringLiteral("SELECT %1 FROM Patients WHERE PatientID = ?").arg(column), {patientId});
    }
    // Makes each later statement of that kind on the table fail as soon as it touches a row. The
    // trigger is named after the table alone, so a test can refuse only one action per table. As
    // rows are set up through the same database, call it after adding those the test needs.
    void refuse(const char* table, const char* action) {
        ASSERT_EQ(db.Execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                 .arg(table, action)), 0);
    }
    static QStringList texts(const std::vector<LookupEntry>& entries) {
        QStringList out;
        for (const auto& e : entries) out << e.name;
        return out;
    }
};

// Steps run on each modal dialog in turn as it shows. A step that could not
// press what it meant to (false: the test has failed) closes the dialog, so
// the test ends rather than wait on it.
class ModalSteps {
public:
    // The timer goes on firing inside the event loop of an open dialog, which is how a step can
    // act while the click that opened the dialog is still waiting. Make the object before that
    // click.
    explicit ModalSteps(std::vector<std::function<bool(QWidget*)>> steps) : steps_(std::move(steps)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // A dialog already handled is passed over, so one that stays open for several ticks
            // gets a single step. Once the steps are used up the object does nothing, which lets a
            // second ModalSteps work in the same test while the first is still alive.
            if (!modal || modal == last_ || next_ >= steps_.size()) return;
            // Noted before the step runs, because the clicks in a step can let the timer fire
            // again on the same dialog.
            last_ = modal;
            shown << modal->objectName();
            if (!steps_[next_++](modal)) modal->close();
        });
        timer_.start();
    }
    QStringList shown;

private:
    std::vector<std::function<bool(QWidget*)>> steps_;
    size_t next_ = 0;
    QWidget* last_ = nullptr;
    QTimer timer_;
};

[[nodiscard]] bool click(QWidget* w, const char* name) {
    return testing_support::clickAsPerson(w->findChild<QPushButton*>(name));
}
QStringList listed(QWidget* w, const char* name) {
    QStringList out;
    auto* list = w->findChild<QListWidget*>(name);
    for (int r = 0; r < list->count(); ++r) out << list->item(r)->text();
    return out;
}
// A click on the entry of that text, scrolled into view first.
[[nodiscard]] bool choose(QWidget* w, const char* list, const QString& text) {
    auto* l = w->findChild<QListWidget*>(list);
    // No match gives an empty list, for which value(0) is a null pointer and not an error.
    QListWidgetItem* item = l->findItems(text, Qt::MatchExactly).value(0);
    if (!item) {
        ADD_FAILURE() << list << ": no entry " << text.toStdString();
        return false;
    }
    l->scrollToItem(item);
    // The item's rectangle is in viewport coordinates, so the click goes to the viewport and not
    // to the list itself.
    return testing_support::clickAsPerson(l->viewport(), l->visualItemRect(item).center());
}

}  // namespace

TEST_F(TablesTest, ListsLeaveOutAllAndUnknownAndKeepNameOrder) {
    // Written in small letters on purpose: the reserved name is left out whatever its case.
    addGroup("all", false);
    addGroup("Glaucoma", true);
    EXPECT_EQ(texts(LoadLookupEntries(db, LookupTable::Groups)), (QStringList{"Default", "Glaucoma"}));
    EXPECT_EQ(texts(LoadLookupEntries(db, LookupTable::Races)), (QStringList{"Asian", "Black", "Caucasian", "Hispanic"}));
    EXPECT_TRUE(LoadLookupEntries(db, LookupTable::Groups)[1].readOnly);
}

TEST_F(TablesTest, NameRules) {
    const std::vector<QString> names{"Default", "Glaucoma"};
    // The skip column is the position in names of the entry being renamed, or -1 for a new one.
    // "GLAUCOMA" with skip 1 is compared only with "Default" and accepted; with -1 it would clash
    // with "Glaucoma". "All" is barred for groups even when an entry is skipped, but is an
    // ordinary name for a race.
    const struct { LookupTable table; QString name; int skip; NameVerdict verdict; } cases[] = {
        {LookupTable::Groups, "All", -1, NameVerdict::Invalid},     {LookupTable::Groups, "aLL", 0, NameVerdict::Invalid},
        {LookupTable::Groups, "glaucoma", -1, NameVerdict::Duplicate}, {LookupTable::Groups, "GLAUCOMA", 1, NameVerdict::Accepted},
        {LookupTable::Races, "glaucoma", -1, NameVerdict::Duplicate},  {LookupTable::Races, "All", -1, NameVerdict::Accepted},
        {LookupTable::Groups, "Trial", -1, NameVerdict::Accepted},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckLookupName(c.table, c.name, names, c.skip), c.verdict) << c.name.toStdString();
    EXPECT_EQ(LookupNameMessage(LookupTable::Groups, NameVerdict::Invalid, false, "All"),
              "Invalid group name.\r\nChoose another group name.");
    EXPECT_EQ(LookupNameMessage(LookupTable::Groups, NameVerdict::Duplicate, true, "X"),
              "The group name \"X\" already exists.\r\nChoose another group name.");
    EXPECT_EQ(LookupNameMessage(LookupTable::Races, NameVerdict::Duplicate, false, "Asian"),
              "The race named \"Asian\" already exists.\r\nChoose another race name.");
}

TEST_F(TablesTest, NamesAreStoredTrimmedAndCutToFifty) {
    // The text has 2 + 60 + 1 = 63 characters; trimming leaves 60 and the cut leaves 50.
    const auto id = AddLookupEntry(db, LookupTable::Races, "  " + QString(60, 'x') + " ");
    ASSERT_TRUE(id);
    EXPECT_EQ(scalar("SELECT length(Race) FROM Races WHERE RaceID = ?", {*id}), 50);
}

TEST_F(TablesTest, AMoveThatFailsLeavesPatientsAndRowsAsTheyWere) {
    const int asian = raceId("Asian"), black = raceId("Black");
    const int patient = addPatient("Doe, Jane", 2, asian);
    // Only the delete is refused, so changing the patient's race is still allowed. The patient can
    // end up with the old race only if both steps stand or fall together.
    refuse("Races", "DELETE");
    EXPECT_NE(MoveAndDeleteLookupEntry(db, LookupTable::Races, asian, black), 0);
    EXPECT_EQ(field("RaceID", patient), asian) << "the move is rolled back";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Races WHERE RaceID = ?", {asian}), 1);
}

TEST_F(TablesTest, RaceDeleteMovesPatientsToUnknownOrToTheChosenRace) {
    const int asian = raceId("Asian"), black = raceId("Black"), hispanic = raceId("Hispanic");
    const int a = addPatient("A", 2, asian), b = addPatient("B", 2, black);
    TablesPage page(db, script);
    page.load();
    page.show();
    ASSERT_TRUE(choose(&page, "lstTables", "Races"));
    // Asian with its contents: its patient goes to "(Unknown)".
    ASSERT_TRUE(choose(&page, "lstRaces", "Asian"));
    // The radio button is clicked 6 pixels from its left edge, at half its height, where its round
    // mark is, and not in the middle of what may be a wide, mostly empty widget.
    ModalSteps contents({[](QWidget* d) {
        auto* contents = d->findChild<QRadioButton*>("opcDelCatCont");
        return testing_support::clickAsPerson(contents, QPoint(6, contents->height() / 2)) && click(d, "cmdOK");
    }});
    ASSERT_TRUE(click(&page, "cmdRacesDelete"));
    EXPECT_EQ(field("RaceID", a), UnknownRaceId);
    EXPECT_EQ(listed(&page, "lstRaces"), (QStringList{"Black", "Caucasian", "Hispanic"}));
    EXPECT_FALSE(page.findChild<QPushButton*>("cmdRacesDelete")->isEnabled()) << "no row selected afterwards";
    // Black, category only: its patient goes to the race picked next.
    ASSERT_TRUE(choose(&page, "lstRaces", "Black"));
    QStringList offered;
    // Two dialogs follow each other here: the first is confirmed with the choice it opens on, the
    // second asks for the race that takes over the patients.
    ModalSteps only({[](QWidget* d) { return click(d, "cmdOK"); },
                     [&](QWidget* d) {
                         offered = listed(d, "lstRaces");
                         return choose(d, "lstRaces", "Hispanic") && click(d, "cmdOK");
                     }});
    ASSERT_TRUE(click(&page, "cmdRacesDelete"));
    EXPECT_EQ(only.shown, (QStringList{"frmDelete", "frmSelectRace"}));
    // Black is not offered because it is the race being deleted, and Asian went in the first half
    // of the test.
    EXPECT_EQ(offered, (QStringList{"Caucasian", "Hispanic"}));
    EXPECT_EQ(field("RaceID", b), hispanic);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Races WHERE RaceID = ?", {black}), 0);
}

TEST_F(TablesTest, AReassignWhoseUpdateFailsKeepsListPatientsAndRows) {
    const int trial = addGroup("Trial", false);
    const int patient = addPatient("A", trial, 1);
    // The trigger comes after addPatient and blocks the move itself, so the group must not be
    // removed either: its patient would be left pointing at a missing row.
    refuse("Patients", "UPDATE");
    TablesPage page(db, script);
    page.load();
    page.show();
    ASSERT_TRUE(choose(&page, "lstGroups", "Trial"));
    ModalSteps steps({[](QWidget* d) { return choose(d, "lstList", "Default") && click(d, "cmdOK"); }});
    ASSERT_TRUE(click(&page, "cmdGroupsReassign"));
    EXPECT_EQ(script.messages().size(), 1) << "the failure is reported";
    EXPECT_EQ(listed(&page, "lstGroups"), (QStringList{"Default", "Trial"}));
    EXPECT_EQ(field("GroupID", patient), trial);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Groups WHERE GroupID = ?", {trial}), 1);
}

TEST_F(TablesTest, DeleteTargetsLeaveOutReadOnlyGroupsWhileReassignOffersThem) {
    addGroup("Archive", true);
    const int trial = addGroup("Trial", false);
    const int patient = addPatient("A", trial, 1);
    TablesPage page(db, script);
    page.load();
    page.show();
    ASSERT_TRUE(choose(&page, "lstGroups", "Archive"));
    EXPECT_FALSE(page.findChild<QPushButton*>("cmdGroupsDelete")->isEnabled()) << "a read-only group";
    ASSERT_TRUE(choose(&page, "lstGroups", "Default"));
    EXPECT_FALSE(page.findChild<QPushButton*>("cmdGroupsEdit")->isEnabled()) << "the group of new patients";
    ASSERT_TRUE(choose(&page, "lstGroups", "Trial"));
    QStringList deleteTargets, reassignTargets;
    // The reassign dialog is only read and then cancelled, so that Trial and its patient are still
    // there for the delete below.
    ModalSteps reassign({[&](QWidget* d) {
        reassignTargets = listed(d, "lstList");
        return click(d, "cmdCancel");
    }});
    ASSERT_TRUE(click(&page, "cmdGroupsReassign"));
    ModalSteps remove({[&](QWidget* d) {
        deleteTargets = listed(d, "lstGroups");
        // OK stays disabled until a target group is picked, so the delete cannot go ahead without
        // one.
        EXPECT_FALSE(d->findChild<QPushButton*>("cmdOK")->isEnabled());
        return choose(d, "lstGroups", "Default") && click(d, "cmdOK");
    }});
    ASSERT_TRUE(click(&page, "cmdGroupsDelete"));
    // Reassign lists the read-only Archive and even the selected Trial; the delete dialog leaves
    // out both, which leaves Default as the one target.
    EXPECT_EQ(reassignTargets, (QStringList{"Archive", "Default", "Trial"}));
    EXPECT_EQ(deleteTargets, QStringList{"Default"});
    EXPECT_EQ(field("GroupID", patient), DefaultGroupId);
    EXPECT_EQ(listed(&page, "lstGroups"), (QStringList{"Archive", "Default"}));
    ASSERT_TRUE(choose(&page, "lstGroups", "Archive"));
    EXPECT_FALSE(page.findChild<QPushButton*>("cmdGroupsEdit")->isEnabled()) << "the flags moved with the rows";
}

TEST_F(TablesTest, AddAndEditThroughTheInputBoxWithTheNameRules) {
    TablesPage page(db, script);
    page.load();
    page.show();
    // Each answer is set just before the click that uses it. "all" is refused as a reserved name
    // and "default" as a duplicate, giving the two messages counted below; "Trial" goes through
    // without one.
    script.answerInput(QString("all"));
    ASSERT_TRUE(click(&page, "cmdGroupsAddNew"));
    script.answerInput(QString("default"));
    ASSERT_TRUE(click(&page, "cmdGroupsAddNew"));
    script.answerInput(QString("Trial"));
    ASSERT_TRUE(click(&page, "cmdGroupsAddNew"));
    EXPECT_EQ(script.messages().size(), 2);
    EXPECT_EQ(script.shown()[1].icon, app::MsgIcon::Critical);
    EXPECT_EQ(listed(&page, "lstGroups"), (QStringList{"Default", "Trial"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Groups WHERE [Group] = 'Trial' AND ReadOnly = 0"), 1);

    // A group may take its own name in another case; a race may not.
    ASSERT_TRUE(choose(&page, "lstGroups", "Trial"));
    // Forgets the two earlier messages, so that the check after the rename sees only its own.
    script.clear();
    script.answerInput(QString("TRIAL"));
    ASSERT_TRUE(click(&page, "cmdGroupsEdit"));
    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_EQ(listed(&page, "lstGroups"), (QStringList{"Default", "TRIAL"}));
    ASSERT_TRUE(choose(&page, "lstTables", "Races"));
    ASSERT_TRUE(choose(&page, "lstRaces", "Asian"));
    script.answerInput(QString("ASIAN"));
    ASSERT_TRUE(click(&page, "cmdRacesEdit"));
    EXPECT_EQ(script.messages(), QStringList{"The race named \"ASIAN\" already exists.\r\nChoose another race name."});
}

// Names typed into the program's own input box: Insert on the list opens it
// empty, Edit opens it on the name, selected, so the keys replace it.
TEST_F(TablesTest, GroupNamesTypedInTheInputBoxDropTheFourKeysAndAreStoredTrimmed) {
    TablesPage page(db, script);
    page.load();
    page.show();
    script.answerInputOnScreen(forms);
    auto typeInInputBox = [](const char* typed) {
        // Only arranges the typing: the handler waits until the input box shows, so this has to be
        // called before the key or click that opens the box.
        testing_support::whenShown<frmInput>([typed](frmInput&) {
            testing_support::typeAsPerson(typed);
            testing_support::pressAsPerson(Qt::Key_Return);
        });
    };
    // Insert needs a selected row, and clicking the row also puts the keyboard on the list.
    ASSERT_TRUE(choose(&page, "lstGroups", "Default"));
    // The comma, both apostrophes and the semicolon are dropped while typing, which leaves "  Ward
    // 7 B "; storing trims the outer blanks to "Ward 7 B". The double quote, the fourth key, is
    // tried in the rename below.
    typeInInputBox("  Ward 7, 'B'; ");
    testing_support::pressAsPerson(Qt::Key_Insert);
    EXPECT_EQ(listed(&page, "lstGroups"), (QStringList{"Default", "Ward 7 B"}));
    ASSERT_TRUE(choose(&page, "lstGroups", "Ward 7 B"));
    typeInInputBox("Ward \"8\"");
    ASSERT_TRUE(click(&page, "cmdGroupsEdit"));
    EXPECT_EQ(listed(&page, "lstGroups"), (QStringList{"Default", "Ward 8"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Groups WHERE [Group] = 'Ward 8'"), 1);
    EXPECT_TRUE(script.messages().isEmpty());
}

TEST_F(TablesTest, AFailedInsertIsReportedAndNothingIsListed) {
    refuse("Groups", "INSERT");
    TablesPage page(db, script);
    page.load();
    page.show();
    script.answerInput(QString("Trial"));
    ASSERT_TRUE(click(&page, "cmdGroupsAddNew"));
    EXPECT_EQ(script.messages().size(), 1);
    // The refused insert must be told to the user as an error, and the list must not show a name
    // the database did not take.
    EXPECT_EQ(script.shown().back().icon, app::MsgIcon::Critical);
    EXPECT_EQ(listed(&page, "lstGroups"), QStringList{"Default"});
}

TEST_F(TablesTest, GroupKeysActOnlyOnASelectedRowThatMayChange) {
    TablesPage page(db, script);
    page.load();
    page.show();
    auto* list = page.findChild<QListWidget*>("lstGroups");
    // Insert is ignored without a selected row, unlike the Add button, which the tests above press
    // with nothing selected.
    QTest::keyClick(list, Qt::Key_Insert);
    EXPECT_TRUE(script.shown().isEmpty()) << "no row selected";
    ASSERT_TRUE(choose(&page, "lstGroups", "Default"));
    QTest::keyClick(list, Qt::Key_Delete);
    QTest::keyClick(list, Qt::Key_F2);
    EXPECT_TRUE(script.shown().isEmpty()) << "Default can be neither deleted nor renamed";
    // Insert adds a group and leaves the selected one alone, so it works on Default too, although
    // the box it opens is titled as an edit.
    QTest::keyClick(list, Qt::Key_Insert);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, "input");
    EXPECT_EQ(script.shown()[0].title, "Edit a group name");
}

// How much the picture in the middle of a button stands out from the button's
// face, as a person sees it: the mean difference in grey over the 16 x 16
// picture, each pixel against the face at the left end of its row.
namespace {
double pictureStrength(QPushButton* button) {
    const QImage shot = button->grab().toImage();
    // A button 40 pixels wide gives a left edge of 20 - 8 = 12 and a last column of 27. QRect's
    // right() and bottom() are the last pixels inside, hence the <= in the loops.
    const QRect picture(shot.width() / 2 - 8, shot.height() / 2 - 8, 16, 16);
    double sum = 0;
    for (int y = picture.top(); y <= picture.bottom(); ++y)
        for (int x = picture.left(); x <= picture.right(); ++x)
            sum += std::abs(qGray(shot.pixel(x, y)) - qGray(shot.pixel(4, y)));
    // The mean runs over all 256 pixels, blank ones included, so sparse line art scores lower than
    // a filled picture of the same darkness.
    return sum / (16 * 16);
}
}  // namespace

// A disabled picture button must be told from an enabled one at a glance: its
// picture is clearly fainter than the faintest enabled picture of the column.
// (Black line art greyed by the style stays as dark as an enabled picture.)
TEST_F(TablesTest, DisabledPictureButtonsAreClearlyFainterThanEnabledOnes) {
    TablesPage page(db, script);
    page.load();
    page.selectTable(1);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const char* const names[] = {"cmdRacesAddNew", "cmdRacesEdit", "cmdRacesDelete", "cmdRacesReassign"};
    std::map<std::string, double> disabled;
    for (const char* name : names) {
        auto* button = page.findChild<QPushButton*>(name);
        // Measured before a row is chosen, because choosing one enables these buttons. Add New is
        // enabled from the start and is left out.
        if (!button->isEnabled()) disabled[name] = pictureStrength(button);
    }
    ASSERT_EQ(disabled.size(), 3u) << "Edit, Delete and Reassign start disabled";
    ASSERT_TRUE(choose(&page, "lstRaces", "Asian"));
    // The largest difference two grey values can have, so the first button measured replaces it or
    // equals it.
    double faintestEnabled = 255;
    for (const char* name : names) {
        auto* button = page.findChild<QPushButton*>(name);
        ASSERT_TRUE(button->isEnabled()) << name;
        faintestEnabled = std::min(faintestEnabled, pictureStrength(button));
    }
    // If the faintest enabled picture scores 50, a disabled one must stay below 40.
    for (const auto& [name, strength] : disabled)
        EXPECT_LT(strength, 0.8 * faintestEnabled) << name << " disabled against the faintest enabled picture";
}
