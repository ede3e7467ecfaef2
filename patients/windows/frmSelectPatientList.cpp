// The patient list window's list: filling it from the query or the cache, the
// group combo, sorting, selection and the command states, keys and searches.
#include "patients/windows/frmSelectPatient.h"

#include "core/AppContext.h"
#include "core/NumberText.h"
#include "core/Prompts.h"
#include "patients/CachedPatientList.h"
#include "patients/windows/NewEntryName.h"
#include "patients/windows/PatientTableModel.h"
#include "widgets/ReadFailure.h"
#include "widgets/FilteredLineEdit.h"
#include "widgets/OnScreenKeyboard.h"
#include "widgets/WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QTreeView>

using patients::SortMode;

void frmSelectPatient::LoadPatientList(int groupId, SortMode sortMode) {
    app::WaitCursor wait;
    enableRowCommands(false);
    enableOpen(false);
    model_->clear();
    readOnlyFlags_.Clear();
    if (cache_.isEmpty() || context_.bPatientListDirty) {
        context_.bPatientListDirty = false;
        model_->setOwnSort(sortMode == SortMode::ByName);
        const int rc = cache_.fetch(db_, groupId, sortMode);
        if (rc != 0) app::TellPatientsReadFailure(prompts_, rc);
    }
    if (cache_.isEmpty()) return;
    model_->fill(cache_.rows());
    for (const patients::PatientRow& row : cache_.rows()) readOnlyFlags_.Add(row.ReadOnly);
    const int row = model_->rowOfPatient(patientId_);
    if (row >= 0) {
        selectRow(row);
        enableRowCommands(true);
        enableOpen(true);
    }
}

void frmSelectPatient::LoadGroupCombo() {
    app::WaitCursor wait;
    patients::NamedEntries read = patients::ReadListGroups(db_);
    if (!read.ok()) app::TellPatientsReadFailure(prompts_, read.error);
    groups_ = std::move(read.value);
    cboGroups->clear();
    cboGroups->addItem(patients::AllGroupsName, patients::AllGroupsId);
    for (const patients::NamedEntry& g : groups_) cboGroups->addItem(g.text, g.id);
    cboGroups->setCurrentIndex(-1);
}

void frmSelectPatient::selectRememberedGroup() {
    const int n = cboGroups->count();
    if (lastGroup_ >= 0 && lastGroup_ < n) chooseGroupEntry(lastGroup_);
    else if (n > 0) chooseGroupEntry(0);
}

void frmSelectPatient::chooseGroupEntry(int index) {
    cboGroups->setCurrentIndex(index);
    cboGroups_Click();
}

int frmSelectPatient::shownGroupId() const {
    return cboGroups->currentIndex() >= 0 ? cboGroups->currentData().toInt() : patients::AllGroupsId;
}

void frmSelectPatient::cboGroups_Click() {
    if (cboGroups->currentIndex() < 0) return;
    if (cboGroups->currentData().toInt() == -1) {
        AddNewGroup();
    } else {
        // Every choice reads the database afresh, except while the window loads
        // its first list, which may use the rows already cached.
        context_.bPatientListDirty = !loading_;
        LoadPatientList(cboGroups->currentData().toInt(), SortMode::ByName);
    }
    lastGroup_ = cboGroups->currentIndex();
}

void frmSelectPatient::AddNewGroup() {
    QStringList existing;
    for (int i = 0; i < cboGroups->count(); ++i) existing << cboGroups->itemText(i);
    QString name;
    switch (NewEntryName::ask(prompts_, NewEntryName::Kind::Group, existing, name)) {
    case NewEntryName::Outcome::Cancelled:
    case NewEntryName::Outcome::Exists: chooseGroupEntry(0); return;
    case NewEntryName::Outcome::InvalidAll: return;
    case NewEntryName::Outcome::Accepted: break;
    }
    const int rc = patients::AddGroup(db_, name);
    if (rc != 0) {
        prompts_.message(QStringLiteral("The group could not be added to the database (error %1).").arg(rc),
                         app::MsgButtons::OK, app::MsgIcon::Critical);
        return;
    }
    LoadGroupCombo();
    const int index = cboGroups->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) chooseGroupEntry(index);
    context_.bPatientListDirty = true;
}

int frmSelectPatient::selectedRow() const {
    const QModelIndexList rows = lvwPatients->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void frmSelectPatient::selectRow(int row) {
    const QModelIndex index = model_->index(row, 0);
    lvwPatients->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    lvwPatients->scrollTo(index);
}

bool frmSelectPatient::rowReadOnly(int row) const {
    const int flagIndex = model_->cacheRow(row) + 1;
    return flagIndex <= readOnlyFlags_.Count() && readOnlyFlags_.List(flagIndex);
}

void frmSelectPatient::lvwPatients_ItemClick() {
    const int row = selectedRow();
    if (row < 0) return;
    patientId_ = model_->patientId(row);
    const bool readOnly = rowReadOnly(row);
    enableRowCommands(!readOnly);
    enableOpen(!readOnly);
}

// A click anywhere on the list, on a row or beside the rows.
void frmSelectPatient::lvwPatients_Click() { enableOpen(selectedRow() >= 0 && !rowReadOnly(selectedRow())); }

// A row reached with the keys (an arrow, Home/End, a Page key, Space, a typed
// name or number) is chosen as a click on it chooses it.
void frmSelectPatient::lvwPatients_ClickByKeys() {
    lvwPatients_ItemClick();
    lvwPatients_Click();
}

void frmSelectPatient::followSelectedRowFlag() {
    const int row = selectedRow();
    if (row >= 0) enableRowCommands(!rowReadOnly(row));
}

void frmSelectPatient::lvwPatients_ContextMenu(const QPoint& pos) {
    if (selectedRow() < 0) return;
    followSelectedRowFlag();
    mnuPopup->popup(lvwPatients->viewport()->mapToGlobal(pos));
}

void frmSelectPatient::lvwPatients_DblClick() {
    const int row = selectedRow();
    if (row < 0 || rowReadOnly(row) || selectMode_) return;
    cmdOpen_Click();
}

void frmSelectPatient::lvwPatients_ColumnClick(int column) {
    if (column == PatientTableModel::ColNumber || column == PatientTableModel::ColBirthDate) {
        const bool number = column == PatientTableModel::ColNumber;
        SortMode mode;
        if (number) mode = sortDescendingNext_ ? SortMode::ByNumber : SortMode::ByNumberDescending;
        else mode = sortDescendingNext_ ? SortMode::ByBirthDateDescending : SortMode::ByBirthDate;
        context_.bPatientListDirty = true;
        model_->setOwnSort(false);
        LoadPatientList(shownGroupId(), mode);
        sortDescendingNext_ = !sortDescendingNext_;
        return;
    }
    // Any other column: the list sorts itself by that column's text, the other way.
    const Qt::SortOrder order =
        model_->sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    const int patient = selectedRow() >= 0 ? model_->patientId(selectedRow()) : 0;
    model_->setSortKey(column, order);
    model_->setOwnSort(true);
    if (patient != 0 && model_->rowOfPatient(patient) >= 0) selectRow(model_->rowOfPatient(patient));
}

// Keys on the list: the record commands, Space and Enter on the row the keys
// are on, and a letter or digit starting a search.
bool frmSelectPatient::lvwPatients_KeyDown(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    if (key == Qt::Key_Insert) {
        runCommand(commands_.newPatient);
        return true;
    }
    // Space chooses the row the keys are on, also the first row, where the
    // keys come in without choosing it.
    if (key == Qt::Key_Space && modifiers == Qt::NoModifier && lvwPatients->currentIndex().isValid()) {
        selectRow(lvwPatients->currentIndex().row());
        lvwPatients_ClickByKeys();
        return true;
    }
    // Enter confirms the highlighted row as the confirm button does.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        cmdOpen->click();
        return true;
    }
    if (selectedRow() >= 0 && key == Qt::Key_F2) {
        if (tlbCtxMenu->findChild<QAction*>("edit")->isEnabled()) runCommand(commands_.edit);
        return true;
    }
    if (selectedRow() >= 0 && key == Qt::Key_Delete) {
        if (tlbCtxMenu->findChild<QAction*>("delete")->isEnabled()) runCommand(commands_.remove);
        return true;
    }
    if (text.size() != 1 || !txtSearch->text().isEmpty()) return false;
    const QChar c = text.front();
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        if (lvwPatients->isColumnHidden(PatientTableModel::ColNumber) ||
            lvwPatients->columnWidth(PatientTableModel::ColNumber) <= 0)
            return false;
        showSearchBox(true, text);
        return true;
    }
    if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))) {
        showSearchBox(false, text);
        return true;
    }
    return false;
}

void frmSelectPatient::showSearchBox(bool byNumber, const QString& text) {
    const int column = byNumber ? PatientTableModel::ColNumber : PatientTableModel::ColName;
    const int left = lvwPatients->x() + lvwPatients->header()->sectionViewportPosition(column) + 2;
    txtSearch->setGeometry(left, txtSearch->y(), lvwPatients->columnWidth(column), txtSearch->height());
    numericSearch_ = byNumber;
    txtSearch->setText(text);
    txtSearch->setCursorPosition(int(text.size()));
    txtSearch->show();
    txtSearch->raise();
    txtSearch->setFocus();
}

void frmSelectPatient::hideSearchBox() {
    txtSearch->hide();
    txtSearch->clear();
}

// The first row, in the order shown, that the search box's text finds; -1 when none.
int frmSelectPatient::rowFound(const QString& wanted) const {
    const double wantedNumber = app::ParseLeadingNumber(wanted);
    for (int row = 0; row < model_->rowCount(); ++row) {
        const bool match =
            numericSearch_
                ? app::ParseLeadingNumber(model_->text(row, PatientTableModel::ColNumber).left(wanted.size())) ==
                      wantedNumber
                : model_->text(row, PatientTableModel::ColName).startsWith(wanted, Qt::CaseInsensitive);
        if (match) return row;
    }
    return -1;
}

// Chooses the row the search box's text finds, as the arrows choose the row
// they reach: a name typed, then Enter to end the search and Enter again,
// opens that patient. A text that finds nobody chooses nobody, for it is
// often the name of a new patient: the row its first letters found, or the
// patient chosen before, would otherwise be measured under that name.
void frmSelectPatient::txtSearch_Change() {
    const QString wanted = txtSearch->text();
    if (wanted.isEmpty()) return;
    const int row = rowFound(wanted);
    if (row < 0) {
        chooseNobody();
        return;
    }
    selectRow(row);
    lvwPatients_ClickByKeys();
}

// No row highlighted, none of the row's commands in use, and no patient
// remembered, so that neither a reload of the list nor its next use brings
// the earlier choice back.
void frmSelectPatient::chooseNobody() {
    lvwPatients->selectionModel()->clear();
    patientId_ = 0;
    enableRowCommands(false);
    enableOpen(false);
}

void frmSelectPatient::PopupSearch() {
    txtSearch->clear();
    showSearchBox(false, QString());
    if (context_.bShowKeyboard) {
        keyboardOpen_ = true;
        app::OpenOnScreenKeyboard(txtSearch);
        keyboardOpen_ = false;
        hideSearchBox();
        return;
    }
    // The prompt is no search: the choice stands until a typed letter replaces it.
    const QSignalBlocker noSearch(txtSearch);
    txtSearch->setText(QStringLiteral("---Type a Name Search---"));
    txtSearch->setSelection(0, 50);
}

bool frmSelectPatient::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (watched == lvwPatients) return lvwPatients_KeyDown(key->key(), key->modifiers(), key->text());
        if (watched == cboGroups && key->key() == Qt::Key_Insert) {
            AddNewGroup();
            return true;
        }
        if (watched == txtSearch && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                                     key->key() == Qt::Key_Escape)) {
            hideSearchBox();
            lvwPatients->setFocus();
            return true;
        }
    }
    if (watched == txtSearch && e->type() == QEvent::FocusOut && !context_.bShowKeyboard) hideSearchBox();
    if (watched == lvwPatients->viewport() && e->type() == QEvent::MouseButtonRelease) lvwPatients_Click();
    return QDialog::eventFilter(watched, e);
}
