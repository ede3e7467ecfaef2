/*
 * Works the list dialogs and the delete dialog through their widgets, found by object name, and
 * checks the answer each leaves behind. tag() tells how a dialog ended: empty after OK, "cancel"
 * after Esc, "abort" after the close box; chosenId() gives the id of the entry confirmed. The
 * dialogs are opened with show(), so each step returns to the test at once and the result is read
 * from the dialog object afterwards.
 */
#include "widgets/frmDelete.h"
#include "widgets/frmEditList.h"
#include "widgets/frmSelectEntry.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
void choose(QWidget* d, const char* list, int row) { d->findChild<QListWidget*>(list)->setCurrentRow(row); }
QPushButton* ok(QWidget* d) { return d->findChild<QPushButton*>("cmdOK"); }
}  // namespace

TEST(frmEditList, TheExcludedEntryCanBeChosenButNotConfirmed) {
    frmEditList dialog;
    dialog.setExcludedId(7);
    dialog.addEntry("Seven", 7);
    dialog.addEntry("Eight", 8);
    dialog.show();
    EXPECT_FALSE(ok(&dialog)->isEnabled()) << "nothing chosen yet";
    // Row 0 holds the excluded id 7 and row 1 the id 8. Going back to row 0 checks that OK is
    // switched off again, not just left on after the first good choice.
    const struct { int row; bool enabled; } steps[] = {{0, false}, {1, true}, {0, false}};
    for (const auto& s : steps) {
        choose(&dialog, "lstList", s.row);
        EXPECT_EQ(ok(&dialog)->isEnabled(), s.enabled) << s.row;
    }
    choose(&dialog, "lstList", 1);
    QTest::keyClick(dialog.findChild<QListWidget*>("lstList"), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "Enter confirms nothing";
    QTest::mouseClick(ok(&dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.tag(), "");
    EXPECT_EQ(dialog.chosenId(), 8);
}

TEST(frmEditList, CloseBoxAbortsAndEscCancels) {
    frmEditList closed;
    closed.show();
    closed.close();
    EXPECT_EQ(closed.tag(), "abort");
    frmEditList escaped;
    escaped.show();
    QTest::keyClick(&escaped, Qt::Key_Escape);
    EXPECT_EQ(escaped.tag(), "cancel");
}

TEST(frmSelectGroup, AnEmptyListLeavesOkDisabledAndAChoiceEnablesIt) {
    frmSelectGroup empty;
    empty.show();
    EXPECT_FALSE(ok(&empty)->isEnabled());
    frmSelectRace races;
    races.addEntry("Asian", 2);
    races.show();
    EXPECT_EQ(races.windowTitle(), "Reassign Race");
    EXPECT_FALSE(ok(&races)->isEnabled());
    choose(&races, "lstRaces", 0);
    QTest::mouseClick(ok(&races), Qt::LeftButton);
    EXPECT_EQ(races.tag(), "");
    EXPECT_EQ(races.chosenId(), 2);
}

TEST(frmDelete, OpensOnCategoryOnlyAndItsCloseBoxAborts) {
    // The first round leaves the other option checked before closing. The second opens a new
    // dialog, which would show that option if the choice were carried over.
    for (int use = 0; use < 2; ++use) {
        frmDelete dialog;
        dialog.show();
        EXPECT_TRUE(dialog.categoryOnly());
        dialog.findChild<QRadioButton*>("opcDelCatCont")->setChecked(true);
        dialog.close();
        EXPECT_EQ(dialog.tag(), "abort");
    }
}
