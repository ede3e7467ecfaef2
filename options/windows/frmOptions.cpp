/*
 * Runs the options dialog: load() copies the stored settings into the controls, handlers check
 * edits and switch Apply, and fromControls() gathers the controls again for SaveOptions(). The
 * enabled state of Apply doubles as the mark of unsaved changes, which OK and the cleaning button
 * test. The serial port and the keyboard switch bypass this and go straight into the shared
 * context. Path edits also raise dbChanged_, which a save copies into restartNeeded_ for the
 * caller. Call load() before the dialog is used, as it fills the column list that a save reads
 * back.
 */
#include "options/windows/frmOptions.h"

#include "charting/windows/UpDownControl.h"
#include "core/AppContext.h"
#include "core/Paths.h"
#include "core/Prompts.h"
#include "database/engine/Database.h"
#include "options/windows/TablesPage.h"
#include "widgets/FilteredLineEdit.h"
#include "widgets/LocaleFont.h"
#include "widgets/Navigator.h"
#include "widgets/TouchPopups.h"
#include "widgets/WindowLayout.h"
#include "widgets/frmFileDlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

namespace options {

namespace {
// Index of the practice page in picOptions and of its tab; it must follow the order in which the
// constructor lists the pages.
constexpr int PracticeTab = 1;
const QString NoPort = QStringLiteral("---none selected---");
}  // namespace

// files_ is built from services_.context, not from the parameter, which has been moved from by
// then; this needs services_ to stay declared before files_.
frmOptions::frmOptions(OptionsServices services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      services_(std::move(services)), files_(SettingsFilesOf(services_.context)) {
    setObjectName("frmOptions");
    setWindowTitle(QStringLiteral("Options"));
    app::setFixedSizeTwips(this, 8145, 7155);
    buildButtons();
    tables_ = new TablesPage(services_.db, services_.prompts, this);
    // The position in this array is the tab index that tbsOptions_Click() compares with, so pages
    // and tabs must keep the same order.
    picOptions = {buildGeneralPage(), buildPracticePage(), tables_, buildLayoutPage(), buildPortPage()};
    for (int i = 0; i < TabCount; ++i) {
        picOptions[i]->setObjectName(QStringLiteral("picOptions(%1)").arg(i));
        app::place(picOptions[i], 120, 495, 7905, 5985);
    }
    // Runs after the build calls because the control pointers are null until their pages exist.
    connectControls();
    tbsOptions_Click(0);
}

frmOptions::~frmOptions() = default;

void frmOptions::load() {
    app::ApplyLocaleFont(this);
    restartNeeded_ = false;
    dbChanged_ = false;
    const StoredOptions values = LoadOptions(files_);
    chkConfirmExit->setChecked(values.confirmExit);
    chkShowFilteredWaveform->setChecked(values.showFilteredWaveform);
    txtDBFileName->setText(values.dbFileName);
    txtBKPFolder->setText(values.backupFolder);
    updBKPFreq->setValue(values.backupFreq);
    updMaxMeasures->setValue(values.maxMeasures);
    txtDoctorName->setText(values.doctorName);
    txtPracticeName->setText(values.practiceName);
    fillLayout(values);
    const bool touch = services_.context.bShowKeyboard;
    updMaxMeasures->setVisible(!touch);
    updBKPFreq->setVisible(!touch);
    tables_->load();
    // Selecting a stored port that is present runs cmbPort_Click(), which enables Apply; the
    // switch-off further down must therefore stay after this call.
    fillPorts();
    tables_->selectTable(0);
    chkShowKeyboard->setChecked(touch);
    cmdApply->setEnabled(false);
    tbsOptions->setCurrentIndex(0);
}

int frmOptions::currentTab() const { return tbsOptions->currentIndex(); }

void frmOptions::fillLayout(const StoredOptions& values) {
    // The flag makes lvwLayout_ItemCheck() return at once, so filling the rows neither touches
    // Apply nor replaces a zero width by the default.
    fillingLayout_ = true;
    lvwLayout->clear();
    for (int row = 0; row < LayoutRowCount; ++row) {
        auto* item = new QTreeWidgetItem(lvwLayout, {LayoutRowText(row), QString::number(values.columnWidths[row])});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A width of 0 stands for a hidden column: 0 gives an unticked row, 900 a ticked one.
        item->setCheckState(0, values.columnWidths[row] > 0 ? Qt::Checked : Qt::Unchecked);
    }
    fillingLayout_ = false;
}

void frmOptions::fillPorts() {
    cmbPort->blockSignals(true);
    cmbPort->clear();
    cmbPort->addItem(NoPort, 0);
    // Without a portExists function the list holds just the "none" entry.
    for (int port = 0; port <= 16; ++port)
        if (services_.portExists && services_.portExists(port)) cmbPort->addItem(QStringLiteral("COM%1").arg(port), port);
    const int current = services_.context.ComPortNumber;
    // Numbers below 1 are not looked up, since the "none" entry carries 0 as its data. With port 3
    // stored and COM3 absent, findData gives -1, entry 0 is selected and the context's port
    // becomes 0.
    const int index = current >= 1 ? cmbPort->findData(current) : -1;
    // Clearing the selection while signals are blocked makes the next setCurrentIndex a real
    // change even for entry 0, so the port choice runs every time.
    cmbPort->setCurrentIndex(-1);
    cmbPort->blockSignals(false);
    // The selection runs the port choice: a port that is gone becomes none at once.
    cmbPort->setCurrentIndex(index >= 0 ? index : 0);
}

// Only the selected tab's page is shown and enabled.
void frmOptions::tbsOptions_Click(int tab) {
    for (int i = 0; i < TabCount; ++i) {
        picOptions[i]->setVisible(i == tab);
        picOptions[i]->setEnabled(i == tab);
    }
}

// Works both ways: an incomplete pair of names also switches Apply off, whatever else was edited.
void frmOptions::namesRule() { cmdApply->setEnabled(NamesComplete(txtDoctorName->text(), txtPracticeName->text())); }

StoredOptions frmOptions::fromControls() const {
    StoredOptions o;
    o.confirmExit = chkConfirmExit->isChecked();
    o.showFilteredWaveform = chkShowFilteredWaveform->isChecked();
    for (int row = 0; row < LayoutRowCount; ++row) {
        const QTreeWidgetItem* item = lvwLayout->topLevelItem(row);
        // An unticked row is saved as 0 whatever its text says: "900" unticked gives 0. The row
        // must exist, so fillLayout() has to have run before.
        o.columnWidths[row] = item->checkState(0) == Qt::Checked ? item->text(1).toInt() : 0;
    }
    o.dbFileName = txtDBFileName->text();
    o.backupFolder = txtBKPFolder->text();
    o.backupFreq = updBKPFreq->value();
    o.maxMeasures = txtMaxMeasures->text().toInt();
    o.doctorName = txtDoctorName->text();
    o.practiceName = txtPracticeName->text();
    return o;
}

// Failed writes are not reported: the options stay in the dialog.
void frmOptions::SaveOptions() {
    // The qualifier is needed: inside the class the plain name finds this member instead of the
    // free function. The port is passed separately because fromControls() does not carry it.
    options::SaveOptions(files_, fromControls(), services_.context.ComPortNumber);
    // dbChanged_ stays set until the next load(), so a second Apply after a path change still
    // reports the restart.
    restartNeeded_ = dbChanged_;
}

void frmOptions::cmdApply_Click() {
    SaveOptions();
    cmdApply->setEnabled(false);
}

void frmOptions::cmdOK_Click() {
    // With Apply disabled there is nothing to store, and OK just checks the names and closes.
    if (cmdApply->isEnabled()) SaveOptions();
    if (!NamesComplete(txtDoctorName->text(), txtPracticeName->text())) {
        services_.prompts.message(QStringLiteral("Please complete the User and Company Name in the Information Tab"),
                                  app::MsgButtons::OK, app::MsgIcon::Information);
        tbsOptions->setCurrentIndex(PracticeTab);
        return;
    }
    accept();
}

// The cleaning dialog talks to the instrument over the main window's port; the
// options dialog is gone by the time it shows.
void frmOptions::cmdClean_Click() {
    if (cmdApply->isEnabled()) {
        services_.prompts.message(QStringLiteral("Please save the changes before continuing."), app::MsgButtons::OK,
                                  app::MsgIcon::Information);
        return;
    }
    reject();
    services_.navigator.openCleaningDialog();
}

// No close box: only OK and Cancel end the dialog.
void frmOptions::closeEvent(QCloseEvent* e) {
    // A spontaneous event comes from the window system, such as Alt+F4, and is dropped; a close()
    // called by the program goes through.
    if (e->spontaneous()) e->ignore();
    else QDialog::closeEvent(e);
}

void frmOptions::cmbPort_Click(int index) {
    // An index of -1 means no selection and must not overwrite the port in the context.
    if (index < 0) return;
    const int port = cmbPort->itemData(index).toInt();
    services_.context.ComPortNumber = port;
    if (index > 0) cmdApply->setEnabled(true);
}

// Takes effect in spinBox_MouseUp() and chooseDatabaseFile() from the next click, while the spin
// buttons are shown or hidden by load() alone.
void frmOptions::chkShowKeyboard_Click(bool ticked) { services_.context.bShowKeyboard = ticked; }

void frmOptions::spinBox_MouseUp(charting::UpDownControl* spin) {
    if (services_.context.bShowKeyboard) app::OpenUpDownPopup(spin);
}

void frmOptions::lvwLayout_ItemCheck(QTreeWidgetItem* item) {
    if (fillingLayout_) return;
    bool anyTicked = false;
    for (int row = 0; row < lvwLayout->topLevelItemCount(); ++row)
        anyTicked |= lvwLayout->topLevelItem(row)->checkState(0) == Qt::Checked;
    // At least one column has to stay ticked: unticking the last one disables Apply.
    cmdApply->setEnabled(anyTicked);
    // A row loaded with width 0 gets its default width when ticked, otherwise it would be saved as
    // 0 and stay hidden. A row unticked in this session keeps its text, so ticking it again brings
    // the old width back.
    if (item->checkState(0) == Qt::Checked && item->text(1).toInt() == 0) {
        // Changing the text raises the list's item change signal again; the flag stops that nested
        // call.
        fillingLayout_ = true;
        item->setText(1, QString::number(DefaultColumnWidth(lvwLayout->indexOfTopLevelItem(item))));
        fillingLayout_ = false;
    }
}

void frmOptions::cmdReset_Click() {
    // Just the column widths of this object are used, as fillLayout() reads nothing else; the
    // other options keep their values.
    StoredOptions defaults;
    for (int row = 0; row < LayoutRowCount; ++row) defaults.columnWidths[row] = DefaultColumnWidth(row);
    fillLayout(defaults);
    // Needed here because fillLayout() silences the handler that would otherwise switch Apply.
    cmdApply->setEnabled(true);
}

// ---- database file and backup folder ---------------------------------------

void frmOptions::txtDBFileName_Change() {
    switch (DatabasePathChanged(txtDBFileName->text(), services_.probes)) {
    case PathChange::ChangedApplyOn:
        dbChanged_ = true;
        cmdApply->setEnabled(true);
        break;
    case PathChange::ChangedNamesRule:
        dbChanged_ = true;
        namesRule();
        break;
    case PathChange::None: break;
    }
}

void frmOptions::txtBKPFolder_Change() {
    const BackupFolderCheck check = CheckBackupFolder(txtBKPFolder->text(), services_.probes);
    if (check == BackupFolderCheck::Fine) namesRule();
    else if (check != BackupFolderCheck::NotChecked)
        services_.prompts.message(BackupFolderMessage(check), app::MsgButtons::OK, app::MsgIcon::Exclamation);
}

QString frmOptions::chooseDatabaseFile() {
    const QString current = txtDBFileName->text();
    if (services_.context.bShowKeyboard) {
        return app::ChooseFileByTouch(services_.forms, this, {QStringLiteral("Open"), current, QStringLiteral("mdb")});
    }
    app::FileRequest request;
    request.title = QStringLiteral("Open");
    request.filter = QStringLiteral("VTN Database (*.mdb);;All files (*)");
    request.folder = app::GetFolderPart(current);
    request.fileName = app::GetFileName(current);
    return services_.prompts.openFile(request);
}

void frmOptions::cmdDBFileName_Click() {
    const QString chosen = chooseDatabaseFile();
    // An empty result means no file was chosen, and the current path stays.
    if (chosen.isEmpty()) return;
    switch (CheckChosenDatabase(chosen, services_.probes)) {
    case DatabaseChoice::OnRemovableDrive:
        services_.prompts.message(RemovableDatabaseMessage(), app::MsgButtons::OK, app::MsgIcon::Exclamation);
        return;
    case DatabaseChoice::NotValid:
        services_.prompts.message(NotValidDatabaseMessage(chosen), app::MsgButtons::OK, app::MsgIcon::Exclamation);
        return;
    case DatabaseChoice::Accepted: break;
    }
    txtDBFileName->setText(chosen);
    // Set here too, because txtDBFileName_Change() leaves the flag alone when its check returns
    // None.
    dbChanged_ = true;
    namesRule();
}

void frmOptions::cmdBKPFolder_Click() {
    app::FileRequest request;
    request.title = QStringLiteral("Select the folder where to put the backups.");
    request.folder = txtBKPFolder->text();
    const QString chosen = services_.prompts.chooseFolder(request);
    if (chosen.isEmpty()) return;
    const BackupFolderCheck check = CheckBackupFolder(chosen, services_.probes);
    // These two results refuse the folder and keep the old one; with any other result the chosen
    // folder goes into the box.
    if (check == BackupFolderCheck::NotWritableRemovable || check == BackupFolderCheck::OnCdRom) {
        services_.prompts.message(BackupFolderMessage(check), app::MsgButtons::OK, app::MsgIcon::Exclamation);
        return;
    }
    txtBKPFolder->setText(chosen);
    namesRule();
}

}  // namespace options
