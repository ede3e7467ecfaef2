/*
 * Drives the patient selection window with clicks and keys, and compares what the list shows,
 * which patient is chosen and what is left behind in the preferences, the context and the
 * database. A test takes a loaded window from the fixture class, finds its widgets by object name,
 * acts on them and reads the outcome from the table model, the window's getters or the recorded
 * prompts. Starting state such as preferences or extra patients has to be in place before the
 * window is made, because loading already reads it. The click helpers return false when the click
 * could not be made, so their results are asserted before anything that depends on them.
 */
#include "tests/support/DatabaseFiles.h"
#include "core/IniFile.h"
#include "database/engine/Recordset.h"
#include "patients/windows/PatientTableModel.h"
#include "patients/windows/frmSelectPatient.h"
#include "tests/patients/PatientFixture.h"
#include "tests/support/CenturyDates.h"
#include "tests/support/PaintedTexts.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

namespace {

// The helpers take the window as an argument instead of keeping one, since some tests make a
// second window against the same database, context and cache.
class PatientListWindowTest : public PatientTest {
protected:
    // Returns the window loaded but not shown. Loading alone fills the list and applies the stored
    // widths and group, so tests of those need no show(); tests that click or type show the window
    // first.
    std::unique_ptr<frmSelectPatient> makeWindow() {
        auto w = std::make_unique<frmSelectPatient>(db, context, prompts, forms, cache);
        w->load();
        return w;
    }
    static QTreeView* view(frmSelectPatient& w) { return w.findChild<QTreeView*>("lvwPatients"); }
    static PatientTableModel* model(frmSelectPatient& w) { return w.listModel(); }
    static QStringList column(frmSelectPatient& w, int c) {
        QStringList out;
        for (int r = 0; r < model(w)->rowCount(); ++r) out << model(w)->text(r, c);
        return out;
    }
    // Gives -1 for a patient who is not in the list at present, for example one of a group that is
    // not shown. Rows move with sorting and group changes, so the row is looked up again at each
    // use instead of being kept.
    static int rowOf(frmSelectPatient& w, int patientId) { return model(w)->rowOfPatient(patientId); }
    // Turns a row into a name so that a failed comparison prints a patient and not a bare number;
    // the negative row is caught first because the model has no text for it.
    static std::string nameOfRow(frmSelectPatient& w, int row) {
        return row < 0 ? "(no row)" : model(w)->text(row, PatientTableModel::ColName).toStdString();
    }
    // False when a person could not press there (the test has failed).
    [[nodiscard]] static bool clickRow(frmSelectPatient& w, int row, bool twice = false) {
        QTreeView* v = view(w);
        const QPoint at = v->visualRect(model(w)->index(row, 0)).center();
        if (!testing_support::clickAsPerson(v->viewport(), at)) return false;
        // The single click above comes first: it proves the spot can be reached and selects the
        // row, so the double click lands on a row that is already chosen.
        if (twice) QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
        return true;
    }
    // Aims at the middle of the section, away from its edges, where a press would start a resize
    // instead of a sort. The position is taken relative to the viewport, so it stays right when
    // the columns are scrolled sideways.
    [[nodiscard]] static bool clickHeader(frmSelectPatient& w, int c) {
        QHeaderView* h = view(w)->header();
        return testing_support::clickAsPerson(
            h->viewport(), QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    }
    // Reads the state from the edit action and expects merge and delete to agree with it, so one
    // returned value stands for all three. The checks are EXPECT and not ASSERT because a fatal
    // assertion cannot be used in a function that returns a value.
    static bool commandsOn(frmSelectPatient& w) {
        const bool edit = w.findChild<QAction*>("edit")->isEnabled();
        EXPECT_EQ(w.findChild<QAction*>("mnuPopupMerge")->isEnabled(), edit);
        EXPECT_EQ(w.findChild<QAction*>("delete")->isEnabled(), edit);
        return edit;
    }
    static QPushButton* button(frmSelectPatient& w, const char* name) { return w.findChild<QPushButton*>(name); }
    // What the list draws in a cell, as a person reads it from left to right.
    static QString paintedCell(frmSelectPatient& w, int row, int c) {
        const QRect cell = view(w)->visualRect(model(w)->index(row, c));
        return testing_support::TextSeenIn(testing_support::TextsPainted(view(w)->viewport()), cell);
    }
};

TEST_F(PatientListWindowTest, AllListsEveryGroupThatIsNotReadOnlyWithEmptyTextsForMissingFields) {
    auto w = makeWindow();
    w->show();
    // Five of the six patients appear: Olga's group is read-only and is left out of All. The
    // lower-case "adams" stands before "Brown", so case plays no part in the order, and the
    // patient without a name comes first.
    EXPECT_EQ(column(*w, PatientTableModel::ColName),
              QStringList({"", "adams, Carl", "Brown, Bob", "Smith, Anna", "Zed, Zoe"}));
    EXPECT_EQ(model(*w)->text(rowOf(*w, file.adams), PatientTableModel::ColBirthDate), "");
    EXPECT_EQ(model(*w)->text(rowOf(*w, file.adams), PatientTableModel::ColPF1), "");
    EXPECT_EQ(model(*w)->text(rowOf(*w, file.blank), PatientTableModel::ColNumber), "");
    // Looks only for "70" because the rest of the date text depends on the locale; it is found in
    // a two-digit year as well as in 1970.
    EXPECT_TRUE(model(*w)->text(rowOf(*w, file.smith), PatientTableModel::ColBirthDate).contains("70"));
    EXPECT_EQ(model(*w)->text(rowOf(*w, file.brown), PatientTableModel::ColSex), "Male");
    EXPECT_EQ(model(*w)->text(rowOf(*w, file.brown), PatientTableModel::ColGroup), "Clinic");
    // One flag is kept for each listed row, hence five for five rows.
    EXPECT_EQ(w->PatientReadOnlyFlags().Count(), 5);
    // Nothing chosen yet: no row selected, every command off.
    EXPECT_EQ(w->selectedRow(), -1);
    EXPECT_FALSE(commandsOn(*w));
    EXPECT_FALSE(button(*w, "cmdOpen")->isEnabled());

    ASSERT_TRUE(clickRow(*w, rowOf(*w, file.smith)));
    EXPECT_EQ(w->PatientID(), file.smith);
    EXPECT_TRUE(commandsOn(*w));
    EXPECT_TRUE(button(*w, "cmdOpen")->isEnabled());
}

TEST_F(PatientListWindowTest, BirthDatesShowTheirCenturyInEveryLocale) {
    const int elder = file.addPatient(db, "Elder, Edna", 99, PatientFile::Default,
                                      testing_support::CenturyBirthDate, false);
    QStringList wrong;  // one line for each locale that shows another text
    for (const QLocale& locale : app::KnownLocales()) {
        const QString expected = testing_support::CenturyBirthDateText(locale);
        ASSERT_FALSE(expected.isEmpty()) << "no date text for " << locale.name().toStdString();
        // Holds the locale for one pass of the loop. The window is created after it and so
        // destroyed before it, which keeps the window within a single locale for its whole life.
        testing_support::LocaleInUse inUse(locale);
        // The cache belongs to the fixture and outlives the windows of this loop, so the list is
        // marked as changed again before each new window.
        context.bPatientListDirty = true;
        auto w = makeWindow();
        w->show();
        // Reads the painted text and not the model's, because a view may shorten a text that does
        // not fit its column; a cut-off year would pass a check on the model alone.
        const QString shown = paintedCell(*w, rowOf(*w, elder), PatientTableModel::ColBirthDate);
        if (shown != expected) wrong << QStringLiteral("%1: \"%2\", not \"%3\"").arg(locale.name(), shown, expected);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

// The file orders names by their bytes with only A to Z folded, the list by
// its own text with every letter folded: where the two disagree (letters
// beyond A to Z), the list's order wins, with the file's order kept among
// names the list holds equal.
TEST_F(PatientListWindowTest, TheListSortsNamesItselfWhereTheFileOrdersThemOtherwise) {
    // In UTF-8 the capital letter sorts before the small one, so the file's order is 42, 40, 41.
    // With every letter folded, 41 and 42 hold the same name and both precede 40, giving 42, 41,
    // 40: the equal pair keeps the file's order and number 40 moves to the end.
    const int upper = file.addPatient(db, QString::fromUtf8("\u00d6z, Ann"), 40, PatientFile::Default, QDate(1971, 1, 1), false);
    const int lower = file.addPatient(db, QString::fromUtf8("\u00f6a, Bo"), 41, PatientFile::Default, QDate(1972, 1, 1), true);
    const int twin = file.addPatient(db, QString::fromUtf8("\u00d6A, Bo"), 42, PatientFile::Default, QDate(1973, 1, 1), true);
    auto w = makeWindow();
    w->show();
    EXPECT_EQ(column(*w, PatientTableModel::ColName),
              QStringList({"", "adams, Carl", "Brown, Bob", "Smith, Anna", "Zed, Zoe", QString::fromUtf8("\u00d6A, Bo"),
                           QString::fromUtf8("\u00f6a, Bo"), QString::fromUtf8("\u00d6z, Ann")}));
    EXPECT_EQ(model(*w)->patientId(5), twin);
    EXPECT_EQ(model(*w)->patientId(6), lower);
    EXPECT_EQ(model(*w)->patientId(7), upper);
    // Number and sex are checked as well as the name, to show that sorting moves whole rows and
    // not just the name column.
    EXPECT_EQ(model(*w)->text(7, PatientTableModel::ColNumber), "40");
    EXPECT_EQ(model(*w)->text(6, PatientTableModel::ColSex), "Male");
}

TEST_F(PatientListWindowTest, TheComboListsEveryGroupOnceAndAReadOnlyGroupKeepsItsRowsFromBeingChosen) {
    auto w = makeWindow();
    w->show();
    QComboBox* combo = w->findChild<QComboBox*>("cboGroups");
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
    EXPECT_EQ(entries, QStringList({"All", "Archive", "Clinic", "Default"}));

    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);  // Archive, read-only
    EXPECT_EQ(column(*w, PatientTableModel::ColName), QStringList({"Old, Olga"}));
    // The flags count from 1 while the rows count from 0, so List(1) belongs to row 0.
    EXPECT_TRUE(w->PatientReadOnlyFlags().List(1));
    ASSERT_TRUE(clickRow(*w, 0));
    // A read-only row can still be selected and sets PatientID; what it withholds is the commands
    // and the confirm button.
    EXPECT_EQ(w->PatientID(), file.olga);
    EXPECT_FALSE(commandsOn(*w));
    EXPECT_FALSE(button(*w, "cmdOpen")->isEnabled());
    ASSERT_TRUE(clickRow(*w, 0, true));  // a double click confirms nothing
    EXPECT_TRUE(w->isVisible());
}

TEST_F(PatientListWindowTest, DatabaseHeadersShareOneDirectionFlagAndTextHeadersSortTheList) {
    auto w = makeWindow();
    w->show();
    ASSERT_TRUE(clickHeader(*w, PatientTableModel::ColNumber));
    // The first click sorts downwards. The numbers compare as numbers, the patient without one
    // coming last; compared as text, "7" would lead.
    EXPECT_EQ(column(*w, PatientTableModel::ColNumber), QStringList({"1234", "120", "12", "7", ""}));
    ASSERT_TRUE(clickHeader(*w, PatientTableModel::ColBirthDate));  // after Number: descending, not ascending
    // Newest birth date first, so adams, who has none, goes to the end just as the missing number
    // did.
    EXPECT_EQ(column(*w, PatientTableModel::ColName),
              QStringList({"", "Brown, Bob", "Smith, Anna", "Zed, Zoe", "adams, Carl"}));
    ASSERT_TRUE(clickHeader(*w, PatientTableModel::ColNumber));
    // Coming back from another column leaves the direction as it was, still downwards. Only the
    // next click, on the same header again, turns it round.
    EXPECT_EQ(column(*w, PatientTableModel::ColNumber), QStringList({"1234", "120", "12", "7", ""}));
    ASSERT_TRUE(clickHeader(*w, PatientTableModel::ColNumber));
    EXPECT_EQ(column(*w, PatientTableModel::ColNumber), QStringList({"", "7", "12", "120", "1234"}));

    ASSERT_TRUE(clickHeader(*w, PatientTableModel::ColSex));  // the other way from ascending
    // The list stood ascending by number, so this header starts descending, and "Male" sorts after
    // "Female" as text.
    EXPECT_EQ(column(*w, PatientTableModel::ColSex), QStringList({"Male", "Male", "Male", "Female", "Female"}));
    ASSERT_TRUE(clickHeader(*w, PatientTableModel::ColSex));
    EXPECT_EQ(column(*w, PatientTableModel::ColSex).first(), "Female");
}

// A person clicks a row (or the toolbar's Search) and types: every key lands in
// the search box, the first one included, and the box finds as it fills; the
// row found is the chosen patient, in place of the one clicked.
TEST_F(PatientListWindowTest, TypingOnTheListOrAfterSearchFindsThePatientByNameOrNumber) {
    const int nelson = file.addPatient(db, "Nelson, Ned", 88, PatientFile::Default, QDate(1975, 1, 1), true);
    const int one = file.addPatient(db, "One, Olive", 99, PatientFile::Default, QDate(1976, 1, 1), false);
    auto w = makeWindow();
    w->show();
    auto* box = w->findChild<QLineEdit*>("txtSearch");
    QWidget* searchButton = w->findChild<QToolBar*>("tlbCtxMenu")->widgetForAction(w->findChild<QAction*>("search"));
    enum Start { OnRow, BySearch };
    // The names are picked so that a lost first key shows: "one" without its "o" is "ne", which
    // finds Nelson. "12" expects adams, whose number is 120, although Smith has exactly 12: a
    // match on the start of a number is enough, and adams stands higher in the list. "007" finds
    // number 7, so leading zeros do not count.
    const struct {
        Start start;
        const char* typed;
        int patient;
    } cases[] = {{OnRow, "one", one},         {OnRow, "ne", nelson},    {OnRow, "ZED", file.zed},
                 {OnRow, "Ad", file.adams},   {OnRow, "1234", file.zed}, {OnRow, "12", file.adams},
                 {OnRow, "007", file.brown},  {BySearch, "one", one},    {BySearch, "Sm", file.smith}};
    for (const auto& c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        // Starting from Smith means that a search which finds nothing would leave the wrong
        // patient chosen and fail the checks below. The BySearch cases click no row, so they must
        // replace the choice left by the case before.
        if (c.start == OnRow)
            ASSERT_TRUE(clickRow(*w, rowOf(*w, file.smith)));
        else
            ASSERT_TRUE(testing_support::clickAsPerson(searchButton));
        testing_support::typeAsPerson(typed);
        EXPECT_EQ(box->text().toStdString(), c.typed);
        // The cursor has to stand behind the typed text; were the text selected or the cursor at
        // the front, the next key would replace it or go in before it.
        EXPECT_EQ(box->cursorPosition(), typed.size()) << c.typed;
        EXPECT_EQ(nameOfRow(*w, w->selectedRow()), nameOfRow(*w, rowOf(*w, c.patient))) << c.typed;
        EXPECT_EQ(w->PatientID(), c.patient) << c.typed;
        // Enter ends the search without confirming the window: the box empties and hides and the
        // list gets the focus back, which the next case relies on.
        testing_support::pressAsPerson(Qt::Key_Return);
        EXPECT_FALSE(box->isVisible()) << c.typed;
        EXPECT_TRUE(box->text().isEmpty()) << c.typed;
        EXPECT_EQ(testing_support::focusedName(), "lvwPatients") << c.typed;
    }
}

// Esc in the box, like Enter, puts the keys back on the list, so a new letter
// starts a new search rather than going on with the old one.
TEST_F(PatientListWindowTest, EscInTheSearchBoxEndsTheSearchAndTheNextLetterStartsAnother) {
    auto w = makeWindow();
    w->show();
    auto* box = w->findChild<QLineEdit*>("txtSearch");
    ASSERT_TRUE(clickRow(*w, rowOf(*w, file.adams)));
    testing_support::typeAsPerson("sm");
    testing_support::pressAsPerson(Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible()) << "Esc in the box is no Cancel";
    EXPECT_FALSE(box->isVisible());
    // Typed without clicking the list again, so it also shows that Esc gave the focus back. Had
    // the old text stayed, the box would hold "smbr".
    testing_support::typeAsPerson("br");
    EXPECT_EQ(box->text().toStdString(), "br");
    EXPECT_EQ(w->selectedRow(), rowOf(*w, file.brown));
}

TEST_F(PatientListWindowTest, StoredWidthsOutsideTheRangeKeepTheDesignWidthAndANonNumberHidesTheColumn) {
    // The keys count columns from 1 and hold widths in units of 15 to a pixel. 1500 gives 100
    // pixels; 4500 and -1 fall outside the range, so those columns keep 2880 / 15 = 192 and 840 /
    // 15 = 56 pixels; "x" hides its column.
    writePreference("Dialog", "Column01", "4500");
    writePreference("Dialog", "Column02", "-1");
    writePreference("Dialog", "Column03", "x");
    writePreference("Dialog", "Column04", "1500");
    auto w = makeWindow();
    QTreeView* v = view(*w);
    EXPECT_EQ(v->columnWidth(0), 2880 / 15);
    EXPECT_EQ(v->columnWidth(1), 840 / 15);
    EXPECT_TRUE(v->isColumnHidden(2));
    EXPECT_EQ(v->columnWidth(3), 100);

    // With the number column hidden a digit opens no search; a letter still does.
    writePreference("Dialog", "Column02", "0");
    auto hidden = makeWindow();
    hidden->show();
    ASSERT_TRUE(clickRow(*hidden, 0));
    testing_support::typeAsPerson("1");
    EXPECT_FALSE(hidden->findChild<QLineEdit*>("txtSearch")->isVisible());
    testing_support::typeAsPerson("z");
    EXPECT_TRUE(hidden->findChild<QLineEdit*>("txtSearch")->isVisible());
    EXPECT_EQ(hidden->findChild<QLineEdit*>("txtSearch")->text(), "z");
}

TEST_F(PatientListWindowTest, EveryWayOutGivesItsTagAndTheWindowStaysLoaded) {
    // One way to end the window and what it must leave behind. The tag tells the caller how it
    // ended: empty for a choice, and for the quick measure too, "cancel" for the button and Esc,
    // "abort" for closing the window. Since the empty tag covers two outcomes, quick tells them
    // apart.
    struct Way {
        const char* name;
        std::function<bool(frmSelectPatient&)> act;  // false: a person could not act so
        QString tag;
        bool choosesSmith;
        bool quick;
    };
    const Way ways[] = {
        {"open", [](frmSelectPatient& w) { return testing_support::clickAsPerson(button(w, "cmdOpen")); }, "", true,
         false},
        {"double click", [](frmSelectPatient& w) { return clickRow(w, w.selectedRow(), true); }, "", true, false},
        {"quick", [](frmSelectPatient& w) { return testing_support::clickAsPerson(button(w, "cmdQuickMeasure")); },
         "", false, true},
        {"cancel", [](frmSelectPatient& w) { return testing_support::clickAsPerson(button(w, "cmdCancel")); },
         "cancel", false, false},
        {"escape",
         [](frmSelectPatient& w) {
             QTest::keyClick(view(w), Qt::Key_Escape);
             return true;
         },
         "cancel", false, false},
        {"closed",
         [](frmSelectPatient& w) {
             w.close();
             return true;
         },
         "abort", false, false},
    };
    auto w = makeWindow();
    for (const Way& way : ways) {
        // A value that belongs to none of the listed patients, so it shows whether the window
        // touched it. Only the quick measure does, setting it to 0.
        context.CurrentPatientID = 99;
        w->MeasureMode();
        // A fatal assertion inside the lambda leaves only the lambda; the wrapper is what ends the
        // test as well.
        ASSERT_NO_FATAL_FAILURE(execWith(*w, [&] {
            // Zed is clicked first in each pass, so a way that does not choose Smith has a known
            // patient to end with, not the Smith of an earlier pass.
            ASSERT_TRUE(clickRow(*w, rowOf(*w, file.zed)));
            if (way.choosesSmith) {
                ASSERT_TRUE(clickRow(*w, rowOf(*w, file.smith)));
            }
            ASSERT_TRUE(way.act(*w));
        }));
        EXPECT_FALSE(w->isVisible()) << way.name;
        EXPECT_EQ(w->tag(), way.tag) << way.name;
        // The last row clicked stays the PatientID even after a cancel or a close, so a caller has
        // to look at the tag before using it.
        EXPECT_EQ(w->PatientID(), way.choosesSmith ? file.smith : file.zed) << way.name;
        EXPECT_EQ(w->QuickMeasureMode(), way.quick) << way.name;
        EXPECT_EQ(context.CurrentPatientID, way.quick ? 0 : 99) << way.name;
    }
    // The next showing reselects the last chosen patient.
    ASSERT_NO_FATAL_FAILURE(execWith(*w, [&] {
        // The last pass, "closed", ended on Zed, and the same window object is shown again without
        // a new load.
        EXPECT_EQ(model(*w)->patientId(w->selectedRow()), file.zed);
        EXPECT_TRUE(button(*w, "cmdOpen")->isEnabled());
        ASSERT_TRUE(testing_support::clickAsPerson(button(*w, "cmdCancel")));
    }));
}

TEST_F(PatientListWindowTest, ModesSetTheConfirmCaptionAndSelectModeIgnoresDoubleClicks) {
    auto w = makeWindow();
    const struct {
        void (frmSelectPatient::*mode)();
        const char* caption;
        bool quickShown;
        bool newPatient;
    } modes[] = {{&frmSelectPatient::MeasureMode, "Measure", true, true},
                 {&frmSelectPatient::OpenMode, "Open", false, false},
                 {&frmSelectPatient::SelectMode, "Select", false, true}};
    for (const auto& m : modes) {
        (w.get()->*m.mode)();
        ASSERT_NO_FATAL_FAILURE(execWith(*w, [&] {
            EXPECT_EQ(button(*w, "cmdOpen")->text(), m.caption);
            EXPECT_EQ(button(*w, "cmdQuickMeasure")->isVisible(), m.quickShown);
            EXPECT_EQ(w->findChild<QAction*>("newpatient")->isEnabled(), m.newPatient);
            ASSERT_TRUE(clickRow(*w, rowOf(*w, file.smith), true));
            // In Measure and Open mode the double click has already ended the window. In Select
            // mode it is still up and has to be cancelled here, which is why that mode alone
            // expects the tag "cancel".
            if (w->isVisible()) {
                ASSERT_TRUE(testing_support::clickAsPerson(button(*w, "cmdCancel")));
            }
        }));
        EXPECT_EQ(w->tag(), QString(m.mode == &frmSelectPatient::SelectMode ? "cancel" : "")) << m.caption;
    }
}

TEST_F(PatientListWindowTest, ShutdownWritesWidthsAndGroupOnlyAfterAUseThatEndedWithAChoice) {
    writePreference("Dialog", "Column01", "3000");
    {
        auto w = makeWindow();
        // The group is changed in this cancelled use too, so the empty LastGroup below shows that
        // the change was dropped and not that there was none.
        w->chooseGroupEntry(2);  // Clinic
        ASSERT_NO_FATAL_FAILURE(
            execWith(*w, [&] { ASSERT_TRUE(testing_support::clickAsPerson(button(*w, "cmdCancel"))); }));
        w->Unload();
    }
    EXPECT_EQ(readPreference("Dialog", "Column01"), "3000");
    EXPECT_EQ(readPreference("Dialog", "Column02"), "");
    EXPECT_EQ(readPreference("Main", "LastGroup"), "");
    {
        auto w = makeWindow();
        w->chooseGroupEntry(2);
        // 70 pixels are stored as 70 * 15 = 1050. The first column comes back as the 3000 it was
        // loaded with, and the columns nobody touched are written too: Column08 gets 1440, which
        // is 96 pixels.
        view(*w)->setColumnWidth(1, 70);
        ASSERT_NO_FATAL_FAILURE(execWith(*w, [&] {
            ASSERT_TRUE(clickRow(*w, 0));
            ASSERT_TRUE(testing_support::clickAsPerson(button(*w, "cmdOpen")));
        }));
        w->Unload();
    }
    EXPECT_EQ(readPreference("Dialog", "Column01"), "3000");
    EXPECT_EQ(readPreference("Dialog", "Column02"), "1050");
    EXPECT_EQ(readPreference("Dialog", "Column08"), "1440");
    // The group is remembered by its position in the combo, not by its name or ID: All is 0,
    // Archive 1, Clinic 2.
    EXPECT_EQ(readPreference("Main", "LastGroup"), "2");
    // The next load shows the remembered group.
    auto again = makeWindow();
    EXPECT_EQ(again->findChild<QComboBox*>("cboGroups")->currentText(), "Clinic");
}

TEST_F(PatientListWindowTest, ARememberedGroupBeyondTheEntriesShowsAll) {
    // The combo has four entries, 0 to 3, so 5 points past the end and the list falls back to All
    // with its five patients.
    writePreference("Main", "LastGroup", "5");
    auto w = makeWindow();
    EXPECT_EQ(w->findChild<QComboBox*>("cboGroups")->currentIndex(), 0);
    EXPECT_EQ(model(*w)->rowCount(), 5);
}

TEST_F(PatientListWindowTest, InsertInTheComboAddsAGroupUnlessItIsAllOrExists) {
    auto w = makeWindow();
    w->show();
    QComboBox* combo = w->findChild<QComboBox*>("cboGroups");
    w->chooseGroupEntry(2);
    prompts.answerInput(QString("all"));
    QTest::keyClick(combo, Qt::Key_Insert);
    // "all" is refused in any case of letters because the combo uses that name for its first
    // entry. This refusal leaves the shown group alone, whereas an existing name or a cancelled
    // prompt puts the combo back on All.
    EXPECT_EQ(prompts.messages().last(), "Invalid group name.\r\nChoose another group name.");
    EXPECT_EQ(prompts.shown().last().icon, app::MsgIcon::Critical);
    EXPECT_EQ(combo->currentText(), "Clinic");

    prompts.answerInput(QString("CLINIC"));
    QTest::keyClick(combo, Qt::Key_Insert);
    EXPECT_EQ(prompts.messages().last(), "The group named \"CLINIC\" already exists.\r\nChoose another group name.");
    EXPECT_EQ(combo->currentIndex(), 0);

    // Moves off All again; otherwise the index 0 expected after the cancelled prompt would hold
    // even if nothing had happened.
    w->chooseGroupEntry(2);
    prompts.answerInput(std::nullopt);
    QTest::keyClick(combo, Qt::Key_Insert);
    EXPECT_EQ(combo->currentIndex(), 0);

    prompts.answerInput(QString("  Ward 7  "));
    QTest::keyClick(combo, Qt::Key_Insert);
    // The blanks around the name are cut before it is stored, as the exact match in the query
    // below confirms. The new group is shown at once, empty and not read-only, and the patient
    // list is marked as changed.
    EXPECT_EQ(combo->currentText(), "Ward 7");
    EXPECT_EQ(model(*w)->rowCount(), 0);
    EXPECT_TRUE(context.bPatientListDirty);
    auto st = testing_db::rowsOf(db, "SELECT ReadOnly FROM Groups WHERE \"Group\" = ?", {"Ward 7"});
    ASSERT_FALSE(st.isEOF());
    EXPECT_FALSE(st.field("ReadOnly").toBool());
}

TEST_F(PatientListWindowTest, RightClickOpensThePopupOnlyOverASelectedRow) {
    auto w = makeWindow();
    w->show();
    auto* menu = w->findChild<QMenu*>("mnuPopup");
    QTreeView* v = view(*w);
    w->chooseGroupEntry(1);  // Archive, one read-only row
    // The press and the context menu request are separate events, so the request is sent by hand
    // at the same point. sendEvent returns with the menu still open, which lets the test look at
    // it.
    auto rightClick = [v](QPoint at) {
        if (!testing_support::clickAsPerson(v->viewport(), at, Qt::RightButton)) return false;
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, v->viewport()->mapToGlobal(at));
        QApplication::sendEvent(v->viewport(), &menuEvent);
        return true;
    };
    // Archive has a single row, so a point near the bottom of the viewport lies below it, over no
    // patient.
    ASSERT_TRUE(rightClick(QPoint(5, v->viewport()->height() - 5)));
    EXPECT_FALSE(menu->isVisible());
    ASSERT_TRUE(clickRow(*w, 0));
    ASSERT_TRUE(rightClick(v->visualRect(model(*w)->index(0, 0)).center()));
    EXPECT_TRUE(menu->isVisible());
    // The popup opens over a read-only row as well; its commands are just switched off.
    EXPECT_FALSE(w->findChild<QAction*>("mnuPopupEdit")->isEnabled());
    menu->hide();
}

TEST_F(PatientListWindowTest, AQueryThatCannotRunIsReportedWithItsNumber) {
    // Removing a table the list query needs makes the read fail while the patients themselves are
    // still there.
    ASSERT_EQ(db.Execute("DROP TABLE Races"), 0);
    auto w = makeWindow();
    // Asserted and not merely expected, because last() must not be called on an empty list.
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_TRUE(prompts.messages().last().startsWith("The patients could not be read from the database (error "));
    EXPECT_EQ(model(*w)->rowCount(), 0);
    // A failed read must not be kept, or the next window would start from an empty list as if
    // there were no patients.
    EXPECT_TRUE(cache.isEmpty());
}

TEST_F(PatientListWindowTest, TheFirstListMayComeFromTheCacheAndEveryShowingReadsAfresh) {
    auto first = makeWindow();
    // The cache is not owned by the window, so what the first window read is still there after it
    // is gone. The patient is then added straight to the database, which leaves the cache one
    // behind: five rows on loading, six once shown.
    first.reset();
    ASSERT_FALSE(cache.isEmpty());
    file.addPatient(db, "Young, Yves", 3, PatientFile::Default, QDate(2000, 1, 1), true);
    auto w = makeWindow();
    EXPECT_EQ(model(*w)->rowCount(), 5) << "loaded from the cache";
    w->show();
    EXPECT_EQ(model(*w)->rowCount(), 6) << "the showing read the database";
}

}  // namespace
