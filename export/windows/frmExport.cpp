/*
 * Runs the export wizard's window: a patient page (step 0) and a field page (step 1), with step 2
 * standing for a running export. load() fills the filters, lists and file name from the stored
 * settings and then shows the first step. Ticks flow both ways between a list and its "Select all"
 * box, and both ends update canGoNext_ and canExport_, from which UpdateNavButtons enables the
 * buttons. Signal blockers keep bulk changes from running these handlers once for each row.
 */
#include "export/windows/frmExport.h"

#include "core/AppContext.h"
#include "core/Paths.h"
#include "core/Prompts.h"
#include "export/ExportPatients.h"
#include "export/ExportSettings.h"
#include "widgets/LocaleFont.h"
#include "widgets/WindowLayout.h"
#include "widgets/frmFileDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace exporting {

namespace {

int checkedCount(const QTreeWidget* list) {
    int count = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked) ++count;
    return count;
}

// All, some or none of the list's rows checked.
Qt::CheckState stateOf(const QTreeWidget* list) {
    // Zero is tested first so that an empty list counts as unchecked; the comparison below would
    // find 0 equal to 0 and call it checked.
    const int count = checkedCount(list);
    if (count == 0) return Qt::Unchecked;
    return count == list->topLevelItemCount() ? Qt::Checked : Qt::PartiallyChecked;
}

void checkAll(QTreeWidget* list, Qt::CheckState state) {
    // Without the blocker the first changed row would run the list's handler, which would see a
    // half-changed list and set the "Select all" box to partial.
    const QSignalBlocker blocker(list);
    for (int i = 0; i < list->topLevelItemCount(); ++i) list->topLevelItem(i)->setCheckState(0, state);
}

void fillCombo(QComboBox* box, const std::vector<FilterEntry>& entries) {
    box->clear();
    for (const FilterEntry& e : entries) box->addItem(e.text, e.data);
}

std::optional<int> chosen(const QComboBox* box) {
    // Goes by position and not by number, because "All" and "Male" both carry -1 in the sex list.
    // Position 0 is "All" in each filter, and -1 means an empty box; neither filters.
    if (box->currentIndex() <= 0) return std::nullopt;
    return box->currentData().toInt();
}

}  // namespace

frmExport::frmExport(ExportWizardServices services, QWidget* parent)
    : app::TagDialog(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(WizardTitle);
    // With CustomizeWindowHint only the hints named here apply, so the title bar has no close
    // button and leaving goes through the Cancel button or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    app::setFixedSizeTwips(this, 9450, 6390);
    // The pages and the buttons must exist before connectControls(), which uses their pointers.
    fraPatientsPage = buildPatientsPage();
    fraFieldsPage = buildFieldsPage();
    buildNavigation();
    connectControls();
}

frmExport::~frmExport() = default;

void frmExport::connectControls() {
    for (QComboBox* box : {cboGroups, cboSex, cboRaces})
        connect(box, &QComboBox::currentIndexChanged, this, &frmExport::FillPatientList);
    connect(lvwPatients, &QTreeWidget::itemChanged, this, &frmExport::lvwPatients_ItemCheck);
    connect(lvwPatients, &QTreeWidget::itemDoubleClicked, this, &frmExport::lvwPatients_DblClick);
    // clicked comes only from the user, not from setCheckState(), so code that changes a "Select
    // all" box must run the handler itself; setSelectAllState() does that.
    connect(chkSelectAllPatients, &QCheckBox::clicked, this, &frmExport::chkSelectAllPatients_Click);
    const std::pair<QTreeWidget*, QCheckBox*> fieldLists[] = {{lvwPatientsFields, chkPatientsFieldsAll},
                                                              {lvwMeasuresFields, chkMeasuresFieldsAll}};
    for (const auto& [list, all] : fieldLists) {
        connect(list, &QTreeWidget::itemChanged, this, [this, list, all] { fieldList_ItemCheck(list, all); });
        connect(all, &QCheckBox::clicked, this, [this, list, all] { chkFieldsAll_Click(list, all); });
    }
    connect(txtExportFileName, &QLineEdit::textChanged, this, &frmExport::txtExportFileName_Change);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmExport::cmdBrowse_Click);
    for (int i = 0; i < NavCount; ++i) connect(cmdNav[i], &QPushButton::clicked, this, [this, i] { cmdNav_Click(i); });
}

void frmExport::load() {
    app::ApplyLocaleFont(this);
    const QString preferences = app::JoinPath(services_.context.UserDataFolder, QStringLiteral("Preferences.ini"));
    const ExportSettings settings = ReadExportSettings(preferences, services_.documentsFolder, services_.now());
    // Setting the text runs txtExportFileName_Change(), which fills the destination path, name and
    // folder.
    txtExportFileName->setText(settings.destination);
    // Filters that cannot be read leave the list empty: its read would fail the same way.
    if (fillFilters(settings.lastGroup)) FillPatientList();
    else chkSelectAllPatients->setEnabled(false);
    fillFieldList(lvwPatientsFields, chkPatientsFieldsAll, PatientFieldItems(), settings.patientFields);
    fillFieldList(lvwMeasuresFields, chkMeasuresFieldsAll, MeasureFieldItems(), settings.measureFields);
    opMeasures[0]->setChecked(settings.bestOnly);
    opMeasures[1]->setChecked(!settings.bestOnly);
    // Set after the lists are filled, since filling them runs handlers that change these flags;
    // ShowStep() then works them out for the step shown.
    canExport_ = false;
    canGoNext_ = true;
    exportSize_ = 0;
    // Opened from another window, the wizard starts at the fields, with the current patient
    // already ticked by FillPatientList() if the filters let that patient through.
    currentStep_ = services_.contextWindow != 0 ? 1 : 0;
    ShowStep(currentStep_);
}

bool frmExport::fillFilters(int lastGroup) {
    // Filling a box changes its current index, and each change would read the patient list again;
    // load() reads it once after all three are ready.
    const QSignalBlocker groups(cboGroups), sex(cboSex), races(cboRaces);
    const db::ReadResult<std::vector<FilterEntry>> groupEntries = ExportGroupEntries(services_.db);
    fillCombo(cboGroups, groupEntries.value);
    // The stored group is a position, not an id. If the list has become shorter, say 4 entries for
    // a stored 5, the choice falls back to "All".
    cboGroups->setCurrentIndex(lastGroup >= 0 && lastGroup < cboGroups->count() ? lastGroup : 0);
    const db::ReadResult<std::vector<FilterEntry>> raceEntries = ExportRaceEntries(services_.db);
    fillCombo(cboRaces, raceEntries.value);
    cboRaces->setCurrentIndex(0);
    fillCombo(cboSex, ExportSexEntries());
    cboSex->setCurrentIndex(0);
    // The race list is read even when the groups failed, but just one error is reported, the
    // groups' first, so the user sees a single message.
    const int error = groupEntries.ok() ? raceEntries.error : groupEntries.error;
    if (error != 0) tellListUnread(error);
    return error == 0;
}

void frmExport::tellListUnread(int error) {
    services_.prompts.message(QStringLiteral("The patient list could not be read (error %1).").arg(error),
                              app::MsgButtons::OK, app::MsgIcon::Critical);
}

void frmExport::fillFieldList(QTreeWidget* list, QCheckBox* all, const std::vector<FieldItem>& items,
                              const QString& stored) {
    const std::vector<bool> checked = CheckedFields(stored, items);
    {
        // The inner block ends the blocker before the "Select all" box is set from the finished
        // list.
        const QSignalBlocker blocker(list);
        list->clear();
        for (size_t i = 0; i < items.size(); ++i) {
            auto* item = new QTreeWidgetItem(list, QStringList{QString::fromLatin1(items[i].caption)});
            // The key travels with the row, and checkedKeys() reads it back from the same role;
            // the caption is only for display.
            item->setData(0, Qt::UserRole, QString::fromLatin1(items[i].key));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, checked[i] ? Qt::Checked : Qt::Unchecked);
        }
    }
    setSelectAllState(all, stateOf(list));
}

void frmExport::FillPatientList() {
    // Done while the old rows are still there: if the box was ticked or partial, its handler
    // unticks them and clears canGoNext_, which matches the new list, where every row starts
    // unticked.
    setSelectAllState(chkSelectAllPatients, Qt::Unchecked);
    const db::ReadResult<std::vector<ExportPatientRow>> read =
        ListExportPatients(services_.db, {chosen(cboSex), chosen(cboRaces), chosen(cboGroups)});
    {
        const QSignalBlocker blocker(lvwPatients);
        lvwPatients->clear();
        for (const ExportPatientRow& row : read.value) {
            auto* item = new QTreeWidgetItem(lvwPatients,
                                             QStringList{row.name, row.id, row.birthDate, row.sex, row.race, row.group});
            item->setIcon(0, row.male ? services_.maleIcon : services_.femaleIcon);
            item->setData(0, Qt::UserRole, row.patientId);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // A row shows a check box only once it has a check state, so even the unticked state
            // must be set.
            item->setCheckState(0, Qt::Unchecked);
        }
    }
    if (!read.ok()) tellListUnread(read.error);
    // Runs after the blocker is gone, so that ticking the row also updates the "Select all" box.
    // When the filters leave the current patient out, no row is ticked.
    if (services_.contextWindow != 0) {
        for (int i = 0; i < lvwPatients->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = lvwPatients->topLevelItem(i);
            if (item->data(0, Qt::UserRole).toInt() != services_.context.CurrentPatientID) continue;
            item->setCheckState(0, Qt::Checked);  // the list's check rule runs
            break;
        }
    }
    chkSelectAllPatients->setEnabled(lvwPatients->topLevelItemCount() > 0);
}

// Shows a page and works out its flags, but leaves currentStep_ alone; callers set that
// themselves.
void frmExport::ShowStep(int step) {
    if (step == 0) {
        // The box mirrors the list, so any state but unchecked means that at least one patient is
        // ticked.
        canGoNext_ = chkSelectAllPatients->checkState() != Qt::Unchecked;
        canExport_ = false;
        fraFieldsPage->hide();
        fraPatientsPage->show();
        setWindowTitle(WizardTitle + QStringLiteral(" - Select the patient(s) to export:"));
    } else if (step == 1) {
        canGoNext_ = false;
        // Each of the two field lists needs at least one ticked field.
        canExport_ = chkMeasuresFieldsAll->checkState() != Qt::Unchecked &&
                     chkPatientsFieldsAll->checkState() != Qt::Unchecked;
        fraPatientsPage->hide();
        fraFieldsPage->show();
        setWindowTitle(WizardTitle +
                       QStringLiteral(" - Select fields and values to export. Select/edit an output file name."));
    }
    UpdateNavButtons(step);
}

void frmExport::UpdateNavButtons(int step) {
    // In step 2 every button handled here is off; reject() looks at button 1 to keep the window
    // open meanwhile.
    const bool running = step == 2;
    cmdNav[1]->setEnabled(!running);
    // Going back to the patients is possible only when the wizard was not opened for a given
    // patient.
    cmdNav[2]->setEnabled(step == 1 && services_.contextWindow == 0);
    cmdNav[3]->setEnabled(step == 0 && canGoNext_);
    cmdNav[4]->setEnabled(step == 1 && canExport_);
}

// A "Select all" box set by the wizard acts as if clicked whenever its state
// changes, so the list and the buttons follow it.
void frmExport::setSelectAllState(QCheckBox* box, Qt::CheckState state) {
    // Returning on an equal state stops the list and the box from calling each other without end.
    // Example: of three rows two are ticked and the third follows; the box goes from partial to
    // checked, and its handler ticks the rows with their signals blocked.
    if (box->checkState() == state) return;
    box->setCheckState(state);
    if (box == chkSelectAllPatients) chkSelectAllPatients_Click();
    else chkFieldsAll_Click(box == chkPatientsFieldsAll ? lvwPatientsFields : lvwMeasuresFields, box);
}

void frmExport::lvwPatients_ItemCheck() {
    canGoNext_ = checkedCount(lvwPatients) > 0;
    setSelectAllState(chkSelectAllPatients, stateOf(lvwPatients));
    // Needed although the box's handler also does it: going from one to two ticked rows of five
    // leaves the box partial, and the handler does not run.
    UpdateNavButtons(0);
}

void frmExport::chkSelectAllPatients_Click() {
    const Qt::CheckState state = chkSelectAllPatients->checkState();
    // A partial state says nothing about single rows, so they stay as they are; this is the case
    // when the box just follows a list with some rows ticked.
    if (state != Qt::PartiallyChecked) checkAll(lvwPatients, state);
    canGoNext_ = state != Qt::Unchecked && lvwPatients->topLevelItemCount() > 0;
    UpdateNavButtons(0);
}

void frmExport::lvwPatients_DblClick() {
    // Works like Next and takes along all ticked patients, whether or not the double-clicked row
    // is among them.
    if (checkedCount(lvwPatients) > 0) cmdNav_Click(3);
}

void frmExport::fieldList_ItemCheck(QTreeWidget* list, QCheckBox* all) {
    setSelectAllState(all, stateOf(list));
    UpdateNavButtons(1);
}

void frmExport::chkFieldsAll_Click(QTreeWidget* list, QCheckBox* all) {
    const Qt::CheckState state = all->checkState();
    if (state != Qt::PartiallyChecked) checkAll(list, state);
    // While another step is current only the rows follow the box; ShowStep(1) computes canExport_
    // on arrival.
    if (currentStep_ != 1) return;
    canExport_ = chkMeasuresFieldsAll->checkState() != Qt::Unchecked &&
                 chkPatientsFieldsAll->checkState() != Qt::Unchecked;
    UpdateNavButtons(1);
}

void frmExport::txtExportFileName_Change() {
    // Runs on each edit, so the three destination members always agree with the text the user
    // sees.
    destPath_ = txtExportFileName->text();
    destFileName_ = app::GetFileName(destPath_);
    destFolder_ = app::GetFolderPart(destPath_);
}

void frmExport::setDestination(const QString& path) {
    destFileName_ = app::GetFileName(path);
    destFolder_ = app::GetFolderPart(path);
    // destPath_ follows through the text's change handler. If the text is already this path no
    // signal comes, but then the members match it already.
    txtExportFileName->setText(path);
}

// The touch file dialog while the pop-up keyboard is on, else the system's
// save dialog; both start where the file would go now.
void frmExport::cmdBrowse_Click() {
    // A bare file name has no folder part; the dialogs then start in the documents folder.
    const QString folder = destFolder_.isEmpty() ? services_.documentsFolder : destFolder_;
    app::MakeDocumentsFolderFor(app::JoinPath(folder, destFileName_), services_.documentsFolder);
    if (services_.context.bShowKeyboard) {
        const QString path = app::ChooseFileByTouch(
            services_.forms, this,
            {QStringLiteral("Save"), app::JoinPath(folder, destFileName_), QStringLiteral("csv"), true});
        // An empty path means that nothing was chosen, and the current destination stays.
        if (!path.isEmpty()) setDestination(path);
        return;
    }
    const QString path = services_.prompts.saveFile(
        {QStringLiteral("Save As"), QStringLiteral("CSV (Comma Delimited Values) (*.csv)"), folder, destFileName_});
    if (!path.isEmpty()) setDestination(path);
}

void frmExport::cmdNav_Click(int index) {
    switch (index) {
    case 1: reject(); break;
    case 2:
        // currentStep_ must change together with the page, because chkFieldsAll_Click() uses it to
        // decide whether canExport_ may be updated.
        currentStep_ = 0;
        ShowStep(0);
        break;
    case 3:
        currentStep_ = 1;
        ShowStep(1);
        break;
    case 4: runExport(); break;
    default: break;  // Help does nothing
    }
}

void frmExport::reject() {
    // Escape arrives here as well as the Cancel button, so testing the button keeps both from
    // closing the window during a run.
    if (cmdNav[1]->isEnabled()) app::TagDialog::reject();
}

void frmExport::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) return;  // Help has nothing to show
    app::TagDialog::keyPressEvent(e);
}

// Gives the keys in list order, which sets the column order of the file. Meant for the field
// lists: the patient list keeps patient numbers in the same role.
QStringList frmExport::checkedKeys(const QTreeWidget* list) {
    QStringList keys;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked) keys << item->data(0, Qt::UserRole).toString();
    }
    return keys;
}

}  // namespace exporting
