/*
 * Lets the user maintain the patient groups and races in two lists, one frame shown at a time.
 * Button clicks and group-list keys lead to a prompt or choice dialog, then to the LookupTables
 * functions, and the list is changed only after the database has accepted the change. Each list
 * item carries its database id, and GroupReadOnlyFlags holds one flag per group row in the same
 * order, so rows must be added and removed through appendRow and removeRow. load() fills both
 * lists and sets the buttons to match.
 */
#include "options/windows/TablesPage.h"
#include "widgets/BoxAnswers.h"
#include "widgets/WaitCursor.h"

#include "core/Prompts.h"
#include "database/engine/Database.h"
#include "resources/ButtonPictures.h"
#include "widgets/WindowLayout.h"
#include "widgets/ListChoiceDialog.h"
#include "widgets/frmDelete.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

using app::makeControl;
using app::place;

namespace options {

namespace {
// The first index is 0 for groups and 1 for races. The second must follow the Button values,
// because buildFrame uses one index for the name, tooltip and picture.
const char* const ButtonNames[2][4] = {{"cmdGroupsAddNew", "cmdGroupsEdit", "cmdGroupsDelete", "cmdGroupsReassign"},
                                       {"cmdRacesAddNew", "cmdRacesEdit", "cmdRacesDelete", "cmdRacesReassign"}};
const char* const ToolTips[4] = {"Add new", "Edit", "Delete", "Reassign"};
// Reads the id that appendRow stored under UserRole; the row must exist, as item() returns null
// otherwise.
int idOf(const QListWidget* list, int row) { return list->item(row)->data(Qt::UserRole).toInt(); }

}  // namespace

TablesPage::TablesPage(db::Database& db, app::Prompts& prompts, QWidget* parent)
    : QWidget(parent), db_(db), prompts_(prompts) {
    lstTables = makeControl<QListWidget>(this, "lstTables");
    place(lstTables, 120, 120, 1800, 1200);
    // The row order is relied on by selectTable: 0 shows the groups, 1 the races.
    lstTables->addItems({QStringLiteral("Groups"), QStringLiteral("Races")});
    fraGroups = buildFrame(LookupTable::Groups, lstGroups, cmdGroups);
    fraRaces = buildFrame(LookupTable::Races, lstRaces, cmdRaces);
    fraRaces->hide();
    connect(lstTables, &QListWidget::currentRowChanged, this, &TablesPage::selectTable);
    connect(lstGroups, &QListWidget::itemSelectionChanged, this, &TablesPage::UpdateGroupButtons);
    connect(lstRaces, &QListWidget::itemSelectionChanged, this, &TablesPage::UpdateRaceButtons);
    lstGroups->installEventFilter(this);
    for (LookupTable table : {LookupTable::Groups, LookupTable::Races}) {
        auto& b = table == LookupTable::Groups ? cmdGroups : cmdRaces;
        connect(b[AddNew], &QPushButton::clicked, this, [this, table] { addEntry(table); });
        connect(b[Edit], &QPushButton::clicked, this, [this, table] { editEntry(table); });
        connect(b[Reassign], &QPushButton::clicked, this, [this, table] { reassign(table); });
    }
    // Delete is connected apart from the loop because the tables differ: a group always asks for a
    // target, a race may go without one.
    connect(cmdGroups[Delete], &QPushButton::clicked, this, &TablesPage::deleteGroup);
    connect(cmdRaces[Delete], &QPushButton::clicked, this, &TablesPage::deleteRace);
}

// Hands the list and the four buttons back through the reference parameters, so the constructor
// can connect them only after this call.
QGroupBox* TablesPage::buildFrame(LookupTable table, QListWidget*& list, std::array<QPushButton*, 4>& buttons) {
    const bool groups = table == LookupTable::Groups;
    auto* frame = makeControl<QGroupBox>(this, groups ? "fraGroups" : "fraRaces",
                                         groups ? QStringLiteral("Group List") : QStringLiteral("Races List"));
    place(frame, 2040, 120, 5640, 5400);
    list = makeControl<QListWidget>(frame, groups ? "lstGroups" : "lstRaces");
    place(list, 120, 360, 4680, 4880);
    for (int i = 0; i < 4; ++i) {
        buttons[i] = makeControl<QPushButton>(frame, QString::fromLatin1(ButtonNames[groups ? 0 : 1][i]));
        // Steps of 600 with buttons 540 high leave a gap of 60: the tops lie at 360, 960, 1560 and
        // 2160.
        place(buttons[i], 4920, 360 + 600 * i, 540, 540);
        buttons[i]->setIcon(pictureOf(static_cast<Button>(i)));
        buttons[i]->setToolTip(QString::fromLatin1(ToolTips[i]));
        buttons[i]->setAutoDefault(false);
        // Only adding works without a selection; the others wait for the Update...Buttons methods.
        buttons[i]->setEnabled(i == AddNew);
    }
    return frame;
}

// The style's pictures, but Edit's is our own: the style's picture for it is
// black line art, which its greyed form leaves as dark as an enabled picture.
QIcon TablesPage::pictureOf(Button button) const {
    switch (button) {
    case AddNew: return style()->standardIcon(QStyle::SP_FileDialogNewFolder);
    case Edit: break;
    case Delete: return style()->standardIcon(QStyle::SP_TrashIcon);
    case Reassign: return style()->standardIcon(QStyle::SP_BrowserReload);
    }
    QIcon pencil;
    for (int size : {16, 32}) pencil.addPixmap(QPixmap::fromImage(resources::EditPicture(size)));
    return pencil;
}

void TablesPage::load() {
    lstGroups->clear();
    // Cleared together with the list, since appendRow adds one flag for each group row.
    GroupReadOnlyFlags.clear();
    for (const LookupEntry& e : LoadLookupEntries(db_, LookupTable::Groups)) appendRow(LookupTable::Groups, e);
    lstRaces->clear();
    for (const LookupEntry& e : LoadLookupEntries(db_, LookupTable::Races)) appendRow(LookupTable::Races, e);
    UpdateGroupButtons();
    UpdateRaceButtons();
}

void TablesPage::selectTable(int row) {
    // A list without a current row reports -1; the frame on show then stays.
    if (row < 0) return;
    // Needed when the method is called directly rather than by the list's signal. It may re-enter
    // this slot once with the same row, and the repeated call changes nothing further.
    lstTables->setCurrentRow(row);
    fraGroups->setVisible(row == 0);
    fraRaces->setVisible(row == 1);
}

QListWidget* TablesPage::listOf(LookupTable table) const {
    return table == LookupTable::Groups ? lstGroups : lstRaces;
}

std::vector<QString> TablesPage::namesOf(LookupTable table) const {
    std::vector<QString> names;
    for (int row = 0; row < listOf(table)->count(); ++row) names.push_back(listOf(table)->item(row)->text());
    return names;
}

void TablesPage::appendRow(LookupTable table, const LookupEntry& entry) {
    // Constructing the item with the list appends it at the end, which matches push_back on the
    // flags. A new entry therefore stays last until load() reads the names in order again.
    auto* item = new QListWidgetItem(entry.name, listOf(table));
    item->setData(Qt::UserRole, entry.id);
    if (table == LookupTable::Groups) GroupReadOnlyFlags.push_back(entry.readOnly);
}

void TablesPage::removeRow(LookupTable table, int row) {
    // takeItem() hands ownership to the caller, so the item has to be deleted here.
    delete listOf(table)->takeItem(row);
    if (table == LookupTable::Groups) GroupReadOnlyFlags.erase(GroupReadOnlyFlags.begin() + row);
    listOf(table)->clearSelection();
    // The current row is cleared as well as the selection, because the edit, delete and reassign
    // handlers go by currentRow().
    listOf(table)->setCurrentRow(-1);
}

void TablesPage::UpdateRaceButtons() {
    const bool selected = !lstRaces->selectedItems().isEmpty();
    for (int i : {Edit, Delete, Reassign}) cmdRaces[i]->setEnabled(selected);
}

void TablesPage::UpdateGroupButtons() {
    const int row = lstGroups->selectedItems().isEmpty() ? -1 : lstGroups->currentRow();
    // The default group stays fixed, and at least one other group must be listed to receive the
    // patients. The test for row >= 0 comes first because it guards the item and flag lookups.
    const bool can = row >= 0 && idOf(lstGroups, row) != DefaultGroupId && lstGroups->count() > 1 &&
                     !GroupReadOnlyFlags[row];
    for (int i : {Edit, Delete, Reassign}) cmdGroups[i]->setEnabled(can);
}

std::optional<QString> TablesPage::askName(LookupTable table, bool editing, const QString& current) {
    app::InputRequest request;
    const bool groups = table == LookupTable::Groups;
    request.title = groups ? QStringLiteral("Edit a group name")
                           : (editing ? QStringLiteral("Enter a new races name") : QStringLiteral("Enter a new race name"));
    request.prompt = groups ? QStringLiteral("Edit Group") : (editing ? QStringLiteral("New race") : QStringLiteral("New Race"));
    request.defaultText = current;
    request.maxLength = MaxNameLength;
    request.blockComma = true;
    return prompts_.input(request);
}

bool TablesPage::nameRefused(LookupTable table, const QString& name, bool editing) {
    // A group's own row is left out, so changing "Staff" to "STAFF" is not taken for a duplicate
    // of itself.
    const int skip = table == LookupTable::Groups && editing ? lstGroups->currentRow() : -1;
    const NameVerdict verdict = CheckLookupName(table, name, namesOf(table), skip);
    if (verdict == NameVerdict::Accepted) return false;
    prompts_.message(LookupNameMessage(table, verdict, editing, name), app::MsgButtons::OK,
                     verdict == NameVerdict::Invalid ? app::MsgIcon::Critical : app::MsgIcon::Information);
    return true;
}

void TablesPage::reportFailure(int rc) {
    prompts_.message(QStringLiteral("The change could not be stored in the database (error %1).\r\nNothing was changed.")
                         .arg(rc),
                     app::MsgButtons::OK, app::MsgIcon::Critical);
}

void TablesPage::addEntry(LookupTable table) {
    const auto name = askName(table, false, QString());
    // A cancelled prompt ends here silently; the name check runs only when there is a name, and
    // shows its own message.
    if (!name || nameRefused(table, *name, false)) return;
    const auto id = AddLookupEntry(db_, table, *name);
    if (!id) return reportFailure(db_.lastError());
    // Repeats the trimming and cutting done when storing, so the row shows what the table holds.
    // The false flag matches the 0 the insert writes.
    appendRow(table, {*id, name->trimmed().left(MaxNameLength), false});
}

void TablesPage::editEntry(LookupTable table) {
    QListWidget* list = listOf(table);
    const int row = list->currentRow();
    if (row < 0) return;
    const auto name = askName(table, true, list->item(row)->text());
    if (!name || nameRefused(table, *name, true)) return;
    if (const int rc = RenameLookupEntry(db_, table, idOf(list, row), *name); rc != 0) return reportFailure(rc);
    // The group's flag needs no change: Edit is enabled only for writable groups, and the rename
    // stores 0 as well.
    list->item(row)->setText(name->trimmed().left(MaxNameLength));
}

// toId must name a different entry: with the row's own id the move would change nothing, and the
// delete would leave patients pointing to a removed key. On failure the row stays in the list.
void TablesPage::moveAndDelete(LookupTable table, int row, int toId) {
    app::WaitCursor busy;
    const int rc = MoveAndDeleteLookupEntry(db_, table, idOf(listOf(table), row), toId);
    if (rc != 0) return reportFailure(rc);
    removeRow(table, row);
}

void TablesPage::deleteGroup() {
    const int row = lstGroups->currentRow();
    if (row < 0) return;
    frmSelectGroup pick(this);
    // Offers each other group that is writable. The flag is asked from the database here, not
    // taken from GroupReadOnlyFlags.
    for (int r = 0; r < lstGroups->count(); ++r)
        if (r != row && !IsGroupReadOnly(db_, idOf(lstGroups, r))) pick.addEntry(lstGroups->item(r)->text(), idOf(lstGroups, r));
    app::RunToAnswer(pick);
    // An empty tag means the dialog was accepted; the other dialogs below are read the same way.
    if (pick.tag().isEmpty()) moveAndDelete(LookupTable::Groups, row, pick.chosenId());
    UpdateGroupButtons();
}

void TablesPage::deleteRace() {
    const int row = lstRaces->currentRow();
    if (row < 0) return;
    frmDelete confirm(prompts_, this);
    app::RunToAnswer(confirm);
    // Three outcomes: a category-only delete asks for the race that takes over the patients, any
    // other accepted answer uses the unknown race, and a cancelled dialog changes nothing.
    if (confirm.tag().isEmpty() && confirm.deleteCategoryOnly()) {
        frmSelectRace pick(this);
        for (int r = 0; r < lstRaces->count(); ++r)
            if (r != row) pick.addEntry(lstRaces->item(r)->text(), idOf(lstRaces, r));
        app::RunToAnswer(pick);
        if (pick.tag().isEmpty()) moveAndDelete(LookupTable::Races, row, pick.chosenId());
    } else if (confirm.tag().isEmpty()) {
        // This target cannot be picked by hand, since LoadLookupEntries leaves the name
        // "(Unknown)" out of the list.
        moveAndDelete(LookupTable::Races, row, UnknownRaceId);
    }
    UpdateRaceButtons();
}

// Moves the patients to the chosen entry and also removes the source entry, since it ends in
// moveAndDelete.
void TablesPage::reassign(LookupTable table) {
    QListWidget* list = listOf(table);
    const int row = list->currentRow();
    if (row < 0) return;
    const bool groups = table == LookupTable::Groups;
    frmEditList pick(this);
    pick.setWindowTitle(groups ? QStringLiteral("Reassign Groups") : QStringLiteral("Reassign Races"));
    pick.setListCaption(groups ? QStringLiteral("Groups") : QStringLiteral("Races"));
    // The loop below adds every row, the source included, so the dialog has to be told which id
    // may not be the target.
    pick.setExcludedId(idOf(list, row));
    for (int r = 0; r < list->count(); ++r) pick.addEntry(list->item(r)->text(), idOf(list, r));
    app::RunToAnswer(pick);
    if (pick.tag().isEmpty()) moveAndDelete(table, row, pick.chosenId());
    if (groups) UpdateGroupButtons();
    else UpdateRaceButtons();
}

// Insert, F2 and Delete on the group list, only while a row is selected.
bool TablesPage::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lstGroups && e->type() == QEvent::KeyPress && !lstGroups->selectedItems().isEmpty()) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Insert) {
            addEntry(LookupTable::Groups);
            return true;
        }
        if (key == Qt::Key_F2 || key == Qt::Key_Delete) {
            QPushButton* button = cmdGroups[key == Qt::Key_F2 ? Edit : Delete];
            // The enabled state carries the rules of UpdateGroupButtons, so the keys cannot change
            // the default group or a read-only one.
            if (button->isEnabled()) button->click();
            // Consumed even when the button is disabled, so the list does not handle the key
            // itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace options
