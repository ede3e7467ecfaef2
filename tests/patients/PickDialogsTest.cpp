/*
 * Drives the list dialogs and the delete dialog the way a user would, with simulated clicks and
 * key presses, and checks which tag and which choice each dialog is left with. The steps that
 * close a dialog run in a callback handed to execWith, and the answers are read after it returns.
 * Child widgets are looked up by object name, so renaming one in a dialog makes findChild return
 * null here.
 */
#include "widgets/ListChoiceDialog.h"
#include "widgets/frmDelete.h"
#include "tests/patients/PatientFixture.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the list
// itself. The row must exist, because item() returns null for a row outside the list.
void clickEntry(QListWidget* list, int row, bool twice = false) {
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

TEST(PickDialogs, EachListDialogAnswersWithItsTagAndTheChosenId) {
    struct Way {
        const char* name;
        std::function<void(ListChoiceDialog&)> act;
        QString tag;
    };
    const Way ways[] = {
        {"ok", [](ListChoiceDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>("cmdOK"), Qt::LeftButton); }, ""},
        {"cancel", [](ListChoiceDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>("cmdCancel"), Qt::LeftButton); },
         "cancel"},
        {"escape", [](ListChoiceDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, "cancel"},
        {"enter does nothing, then closed", [](ListChoiceDialog& d) {
             // The key goes to the list, where the focus would be after choosing an entry. The
             // dialog has to survive it, and closing it afterwards answers "abort", unlike the
             // Cancel button's "cancel".
             QTest::keyClick(d.findChild<QListWidget*>(), Qt::Key_Return);
             EXPECT_TRUE(d.isVisible());
             d.close();
         }, "abort"},
    };
    for (const Way& way : ways) {
        // Built anew for each way of closing, so no tag or choice is carried over: 4 ways times 3
        // dialogs make 12 runs.
        std::unique_ptr<ListChoiceDialog> dialogs[] = {std::make_unique<frmEditList>(),
                                                       std::make_unique<frmSelectRace>(),
                                                       std::make_unique<frmSelectGroup>()};
        for (auto& d : dialogs) {
            d->addEntry("Asian", 5);
            d->addEntry("Black", 3);
            execWith(*d, [&] {
                auto* ok = d->findChild<QPushButton*>("cmdOK");
                EXPECT_FALSE(ok->isEnabled()) << "nothing chosen yet";
                clickEntry(d->findChild<QListWidget*>(), 1, true);  // a double click only chooses
                EXPECT_TRUE(d->isVisible());
                EXPECT_TRUE(ok->isEnabled());
                way.act(*d);
            });
            EXPECT_FALSE(d->isVisible()) << way.name;
            EXPECT_EQ(d->tag(), way.tag) << d->objectName().toStdString() << " " << way.name;
            // The chosen id stays 3 after cancel and abort too, so a caller has to look at the tag
            // before using it.
            EXPECT_EQ(d->chosenId(), 3);
        }
    }
}

TEST(PickDialogs, TheExcludedEntryCanBeChosenButNotConfirmedAndAnEmptyListOnlyCancels) {
    frmEditList d;
    d.addEntry("Doe, Jane", 7);
    d.addEntry("Roe, Rick", 9);
    d.setExcludedId(9);
    d.show();
    auto* list = d.findChild<QListWidget*>("lstList");
    auto* ok = d.findChild<QPushButton*>("cmdOK");
    // Row 0 is id 7 and enables OK, row 1 is the excluded id 9 and disables it, and going back to
    // row 0 must enable it again.
    const bool expected[] = {true, false, true};
    const int rows[] = {0, 1, 0};
    for (int i = 0; i < 3; ++i) {
        clickEntry(list, rows[i]);
        EXPECT_EQ(ok->isEnabled(), expected[i]) << i;
    }

    frmSelectGroup empty;
    empty.show();
    QTest::mouseClick(empty.findChild<QListWidget*>("lstGroups")->viewport(), Qt::LeftButton);
    EXPECT_FALSE(empty.findChild<QPushButton*>("cmdOK")->isEnabled());
}

TEST(PickDialogs, DeleteStartsAtCategoryOnlyAndItsCloseBoxAborts) {
    testing_support::ScriptedPrompts prompts;
    for (int use = 0; use < 2; ++use) {
        QPointer<frmDelete> d = new frmDelete(prompts);
        execWith(*d, [&] {
            EXPECT_TRUE(d->findChild<QRadioButton*>("opcDelCatOnly")->isChecked());
            // Both rounds leave the start choice before ending, so the second round also shows
            // that a new dialog does not inherit the first one's choice.
            QTest::mouseClick(d->findChild<QRadioButton*>("opcDelCatCont"), Qt::LeftButton);
            if (use == 0) QTest::keyClick(d, Qt::Key_Return);
            else d->close();
        });
        EXPECT_EQ(d->tag(), use == 0 ? "" : "abort");
        EXPECT_FALSE(d->deleteCategoryOnly());
        EXPECT_EQ(d->windowTitle(), "Veltrano");
        delete d;
    }
}

}  // namespace
