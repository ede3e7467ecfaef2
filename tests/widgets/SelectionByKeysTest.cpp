// A list raises its click for a selection made with the keys, and never for
// one the program makes.
#include "widgets/SelectionByKeys.h"

#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using KeyList = app::SelectionByKeys<QListWidget>;

// A window with a list of five rows and a text field to tab from. Each click appends the choice as
// it stands at that moment to `clicks`, so a test can check both how many clicks came and that the
// selection had already changed when they did.
class SelectionByKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(200, 200);
        list = new KeyList(window.get());
        list->setObjectName("lstTrees");
        list->setGeometry(10, 10, 180, 120);
        list->addItems(Trees);
        list->onSelectionByKeys([this] { clicks.append(chosenText()); });
        // After the list, so that Tab from it comes into the list.
        auto* name = new QLineEdit(window.get());
        name->setObjectName("txtName");
        name->setGeometry(10, 140, 180, 30);
        window->show();
        // Only the active window has the keyboard focus, which the key presses and focusedName()
        // depend on.
        QApplication::setActiveWindow(window.get());
    }
    // selectedItems() promises no row order, so the texts are sorted to give one fixed result such
    // as "Birch+Cedar". With nothing chosen the result is "", so a click that finds an empty
    // choice still leaves an entry in `clicks`.
    QString chosenText() const {
        QStringList chosen;
        for (const QListWidgetItem* item : list->selectedItems()) chosen.append(item->text());
        chosen.sort();
        return chosen.join('+');
    }
    // The list given the keys by a click on its row.
    bool clickRow(int row) {
        // visualItemRect() gives viewport coordinates, so the viewport is clicked and not the list
        // around it.
        return testing_support::clickAsPerson(list->viewport(), list->visualItemRect(list->item(row)).center());
    }

    // The names are in alphabetical order, so sorting them keeps the row order, and each has its
    // own first letter, so typing D can only find "Dogwood".
    static inline const QStringList Trees{"Alder", "Birch", "Cedar", "Dogwood", "Elm"};
    std::unique_ptr<QWidget> window;
    // Owned by `window`, its parent.
    KeyList* list = nullptr;
    QStringList clicks;
};

TEST_F(SelectionByKeysTest, EveryKeyThatMovesOrChangesTheChoiceClicksOnceWithTheNewChoice) {
    const struct {
        const char* name;
        QAbstractItemView::SelectionMode mode;
        // The row clicked with the mouse first, which makes it both current and chosen before the
        // key is pressed. That is why "Up on the first row" expects no click: the row is chosen
        // already and nothing changes.
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString clicked;  // the choice the click saw; empty: no click
    } cases[] = {
        {"Down", QAbstractItemView::SingleSelection, 1, Qt::Key_Down, {}, "Cedar"},
        {"Up on the first row", QAbstractItemView::SingleSelection, 0, Qt::Key_Up, {}, ""},
        {"End", QAbstractItemView::SingleSelection, 1, Qt::Key_End, {}, "Elm"},
        {"Home", QAbstractItemView::SingleSelection, 3, Qt::Key_Home, {}, "Alder"},
        {"Page Down", QAbstractItemView::SingleSelection, 0, Qt::Key_PageDown, {}, "Elm"},
        {"a typed letter", QAbstractItemView::SingleSelection, 0, Qt::Key_D, {}, "Dogwood"},
        {"Shift+Down", QAbstractItemView::ExtendedSelection, 1, Qt::Key_Down, Qt::ShiftModifier, "Birch+Cedar"},
        {"Ctrl+A", QAbstractItemView::ExtendedSelection, 1, Qt::Key_A, Qt::ControlModifier,
         "Alder+Birch+Cedar+Dogwood+Elm"},
        {"Tab leaves the list", QAbstractItemView::SingleSelection, 2, Qt::Key_Tab, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list->setSelectionMode(c.mode);
        // Drops what the case before left chosen, so that each starts with just the row clicked
        // next.
        list->clearSelection();
        ASSERT_TRUE(clickRow(c.from));
        ASSERT_EQ(testing_support::focusedName(), "lstTrees");
        // Leaves only what the key itself raises to be counted.
        clicks.clear();
        ASSERT_TRUE(testing_support::pressAsPerson(c.key, c.modifiers));
        // "No click" is an empty list, which differs from a list holding one empty string, the
        // mark of a click that saw nothing chosen.
        EXPECT_EQ(clicks, c.clicked.isEmpty() ? QStringList() : QStringList{c.clicked});
    }
}

// Tabbing into a list that has no current row puts the keys on its first row
// without choosing it. A key that goes along the rows chooses the row it lands
// on in a single-choice list, even when it stays on that row.
TEST_F(SelectionByKeysTest, ARowKeyChoosesTheRowItStaysOnInASingleChoiceList) {
    const struct {
        const char* name;
        QAbstractItemView::SelectionMode mode;
        // How many of the names in Trees the list is filled with, from the first on.
        int rows;
        Qt::Key key;
        QString chosen;  // the choice after the key, which the one click saw; empty: no click
    } cases[] = {
        {"Down on the only row", QAbstractItemView::SingleSelection, 1, Qt::Key_Down, "Alder"},
        {"Up on the only row", QAbstractItemView::SingleSelection, 1, Qt::Key_Up, "Alder"},
        {"Home on the only row", QAbstractItemView::SingleSelection, 1, Qt::Key_Home, "Alder"},
        {"End on the only row", QAbstractItemView::SingleSelection, 1, Qt::Key_End, "Alder"},
        {"Page Up on the only row", QAbstractItemView::SingleSelection, 1, Qt::Key_PageUp, "Alder"},
        {"Page Down on the only row", QAbstractItemView::SingleSelection, 1, Qt::Key_PageDown, "Alder"},
        {"Up on the first of five", QAbstractItemView::SingleSelection, 5, Qt::Key_Up, "Alder"},
        {"Home on the first of five", QAbstractItemView::SingleSelection, 5, Qt::Key_Home, "Alder"},
        {"Page Up on the first of five", QAbstractItemView::SingleSelection, 5, Qt::Key_PageUp, "Alder"},
        {"Down on the first of five", QAbstractItemView::SingleSelection, 5, Qt::Key_Down, "Birch"},
        {"Left, which goes along no rows", QAbstractItemView::SingleSelection, 1, Qt::Key_Left, ""},
        {"Up in a multiple-choice list", QAbstractItemView::MultiSelection, 5, Qt::Key_Up, ""},
        {"Up in an extended-choice list", QAbstractItemView::ExtendedSelection, 5, Qt::Key_Up, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list->setSelectionMode(c.mode);
        // Emptying the list also drops its current row, and adding items sets none, so the list is
        // entered as if for the first time.
        list->clear();
        list->addItems(Trees.first(c.rows));
        // The case before ends with the focus in the list. The focus has to leave and come back by
        // Tab, because it is the entry that puts the keys on the first row.
        ASSERT_TRUE(testing_support::tabTo("txtName"));
        ASSERT_TRUE(testing_support::tabTo("lstTrees"));
        ASSERT_EQ(list->currentRow(), 0) << "the keys are on the first row";
        ASSERT_EQ(chosenText().toStdString(), "");
        clicks.clear();
        ASSERT_TRUE(testing_support::pressAsPerson(c.key));
        EXPECT_EQ(chosenText().toStdString(), c.chosen.toStdString());
        // With one row, Down leaves the current row at 0, yet the choice goes from "" to "Alder"
        // and one click is raised. So the click cannot hang on the current row changing. In the
        // multiple-choice and extended lists the same kind of key leaves both the choice and
        // `clicks` empty.
        EXPECT_EQ(clicks, c.chosen.isEmpty() ? QStringList() : QStringList{c.chosen})
            << "clicks: " << clicks.join('|').toStdString();
    }
}

TEST_F(SelectionByKeysTest, SpaceInAMultipleChoiceListClearsAndChoosesWithAClickEachTime) {
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    // The mouse chooses "Birch" and adds nothing to `clicks`. Space then clears it, which gives
    // the first "". Down moves to "Cedar" without choosing it but still raises a click, the second
    // "". The last Space chooses "Cedar".
    ASSERT_TRUE(clickRow(1));
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Space));
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Down));
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Space));
    EXPECT_EQ(clicks, (QStringList{"", "", "Cedar"})) << "cleared, moved on, chosen";
}

TEST_F(SelectionByKeysTest, TheProgramsOwnChangesAreNoClick) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // `clicks` is not cleared after this, so the check at the end also shows that a choice made
    // with the mouse does not raise the callback.
    ASSERT_TRUE(clickRow(0));
    list->setCurrentRow(3);
    list->selectAll();
    list->addItem("Fir");
    // The same search a typed letter starts in the view. Called from the program it must stay
    // silent, while the typed D in the first test clicks.
    list->keyboardSearch("B");
    EXPECT_TRUE(clicks.isEmpty()) << clicks.join(',').toStdString();
}

TEST(SelectionByKeysTree, ATreeWidgetRowReachedWithTheArrowsClicks) {
    QWidget window;
    window.resize(200, 200);
    auto* tree = new app::SelectionByKeys<QTreeWidget>(&window);
    tree->setGeometry(10, 10, 180, 150);
    tree->setColumnCount(1);
    for (const char* text : {"1", "2", "3"}) tree->addTopLevelItem(new QTreeWidgetItem({QString::fromLatin1(text)}));
    QStringList clicked;
    // The callback reads the current item, so it depends on the tree having moved there before it
    // is called.
    tree->onSelectionByKeys([&] { clicked.append(tree->currentItem()->text(0)); });
    window.show();
    QApplication::setActiveWindow(&window);
    const QTreeWidgetItem* first = tree->topLevelItem(0);
    ASSERT_TRUE(testing_support::clickAsPerson(tree->viewport(), tree->visualItemRect(first).center()));
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Down));
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Down));
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Up));
    // The mouse click on "1" adds no entry; the two Downs give "2" and "3", and Up goes back to
    // "2".
    EXPECT_EQ(clicked, (QStringList{"2", "3", "2"}));
}

}  // namespace
