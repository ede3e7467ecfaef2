/*
 * Lets the user pick a patient from a list by group and answers the caller through tag_,
 * patientId_ and quickMeasure_. The window hides rather than closes, so one instance serves many
 * showings: load prepares it, a mode method sets its buttons, showEvent refreshes the list, and
 * Unload closes it for good. An empty tag_ means a confirmed choice, while "cancel" and "abort"
 * mean none. Menu and toolbar lead to the same commands_, which pass the work on records to
 * PatientRecordCommands.
 */
#include "patients/windows/frmSelectPatient.h"

#include "core/AppContext.h"
#include "core/DateFormat.h"
#include "core/IniFile.h"
#include "core/LocaleFormats.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "core/Paths.h"
#include "core/SettingsCatalog.h"
#include "patients/CachedPatientList.h"
#include "patients/windows/PatientPictures.h"
#include "patients/windows/PatientRecordCommands.h"
#include "patients/windows/PatientTableModel.h"
#include "widgets/FilteredLineEdit.h"
#include "widgets/LocaleFont.h"
#include "widgets/SelectionByKeys.h"
#include "widgets/WaitCursor.h"
#include "widgets/WindowLayout.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QTreeView>

using app::makeControl;
using app::place;

namespace {

// Column widths in twips when no stored width applies.
constexpr std::array<int, PatientTableModel::ColumnCount> DesignWidths = {2880, 840, 1440, 840,
                                                                         1440, 1440, 1440, 1440};
// Exclusive limit for a stored width: 4499 is accepted, while 4500 falls back to the design width.
constexpr int WidthLimit = 4500;

QFont segoe(int points) { return QFont(QStringLiteral("Segoe UI"), points); }

// The formatter handed to the table model. FormatDate takes a date with a time, so midnight is
// added; the pattern is asked for again at each call.
QString shortDateText(const QDate& date) {
    return app::FormatDate(QDateTime(date, QTime(0, 0)), app::GetShortDatePattern());
}

}  // namespace

frmSelectPatient::frmSelectPatient(db::Database& db, app::AppContext& context, app::Prompts& prompts,
                                   app::FormRegistry& forms, patients::CachedPatientList& cache, QWidget* parent)
    : QDialog(parent), db_(db), context_(context), prompts_(prompts), cache_(cache),
      model_(std::make_unique<PatientTableModel>(shortDateText)) {
    // The model already exists here from the initializer list, as createControls attaches it to
    // the list view.
    setObjectName("frmSelectPatient");
    setWindowTitle(QStringLiteral("Patient Selection"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    app::setFixedSizeTwips(this, 10410, 7545);
    createControls();
    createToolbarAndMenu();
    // Made after the controls, since it is given this window to work with. The menu was wired
    // before commands_ was filled, which works because its handlers read commands_ when they are
    // triggered.
    records_ = std::make_unique<PatientRecordCommands>(*this, db, context, prompts, forms);
    // Filled by position: new, edit, merge, delete. The order has to match the members that the
    // menu and toolbar handlers use.
    commands_ = {[this] { records_->NewPatient(); }, [this] { records_->EditPatient(); },
                 [this] { records_->MergePatient(); }, [this] { records_->DeletePatient(); }};
}

// Defined here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
frmSelectPatient::~frmSelectPatient() = default;

void frmSelectPatient::createControls() {
    lblGroups = makeControl<QLabel>(this, "lblGroups", QStringLiteral("Selected Group"));
    lblGroups->setFont(segoe(9));
    app::placeAt(lblGroups, 120, 120);
    cboGroups = makeControl<QComboBox>(this, "cboGroups");
    cboGroups->setFont(segoe(12));
    place(cboGroups, 120, 375, 3735, 420);
    cboGroups->installEventFilter(this);
    connect(cboGroups, &QComboBox::activated, this, &frmSelectPatient::cboGroups_Click);

    lblPatients = makeControl<QLabel>(this, "lblPatients", QStringLiteral("Existing Patients"));
    lblPatients->setFont(segoe(9));
    app::placeAt(lblPatients, 120, 960);
    // This view reports a selection made with the keys through its own callback, apart from the
    // clicked signal that serves the mouse.
    auto* byKeys = makeControl<app::SelectionByKeys<QTreeView>>(this, "lvwPatients");
    byKeys->onSelectionByKeys([this] { lvwPatients_ClickByKeys(); });
    lvwPatients = byKeys;
    lvwPatients->setFont(segoe(12));
    place(lvwPatients, 120, 1170, 10170, 5535);
    lvwPatients->setModel(model_.get());
    lvwPatients->setRootIsDecorated(false);
    // Lets the view take one row's height for all of them instead of measuring each, which counts
    // in a long list.
    lvwPatients->setUniformRowHeights(true);
    lvwPatients->setItemsExpandable(false);
    lvwPatients->setAllColumnsShowFocus(true);
    lvwPatients->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwPatients->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwPatients->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwPatients->setContextMenuPolicy(Qt::CustomContextMenu);
    lvwPatients->header()->setStretchLastSection(false);
    lvwPatients->header()->setSectionsClickable(true);
    lvwPatients->header()->setSectionsMovable(false);
    // The style's own minimum could otherwise widen a column whose stored width is very small.
    lvwPatients->header()->setMinimumSectionSize(1);
    for (int c = 0; c < PatientTableModel::ColumnCount; ++c)
        lvwPatients->setColumnWidth(c, app::TwipsToPixels(DesignWidths[size_t(c)]));
    // Two filters are needed: keys go to the view itself, but mouse events go to its viewport.
    lvwPatients->installEventFilter(this);
    lvwPatients->viewport()->installEventFilter(this);
    connect(lvwPatients, &QTreeView::clicked, this, &frmSelectPatient::lvwPatients_ItemClick);
    connect(lvwPatients, &QTreeView::doubleClicked, this, &frmSelectPatient::lvwPatients_DblClick);
    connect(lvwPatients, &QTreeView::customContextMenuRequested, this, &frmSelectPatient::lvwPatients_ContextMenu);
    connect(lvwPatients->header(), &QHeaderView::sectionClicked, this, &frmSelectPatient::lvwPatients_ColumnClick);

    txtSearch = makeControl<app::FilteredLineEdit>(this, "txtSearch");
    txtSearch->setFont(segoe(12));
    txtSearch->setMaxLength(50);
    txtSearch->setSelectAllOnFocus(false);  // it arrives holding the first typed key
    // Lies over the top left corner of the list, which starts at 120, 1170. Being created after
    // the list puts it above the list once it is shown.
    place(txtSearch, 150, 1200, 2655, 420);
    txtSearch->hide();
    txtSearch->installEventFilter(this);
    connect(txtSearch, &QLineEdit::textChanged, this, &frmSelectPatient::txtSearch_Change);

    cmdQuickMeasure = makeControl<QPushButton>(this, "cmdQuickMeasure", QStringLiteral("Quick Measure"));
    place(cmdQuickMeasure, 120, 6825, 1800, 600);
    cmdOpen = makeControl<QPushButton>(this, "cmdOpen", QStringLiteral("Open"));
    place(cmdOpen, 6600, 6825, 1800, 600);
    // Stays off until enableOpen turns it on.
    cmdOpen->setEnabled(false);
    cmdCancel = makeControl<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"));
    place(cmdCancel, 8490, 6825, 1800, 600);
    // Enter must not press one of these by way of QDialog's auto-default handling.
    for (QPushButton* b : {cmdQuickMeasure, cmdOpen, cmdCancel}) b->setAutoDefault(false);
    connect(cmdQuickMeasure, &QPushButton::clicked, this, &frmSelectPatient::cmdQuickMeasure_Click);
    connect(cmdOpen, &QPushButton::clicked, this, &frmSelectPatient::cmdOpen_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectPatient::reject);
}

void frmSelectPatient::createToolbarAndMenu() {
    tlbCtxMenu = makeControl<QToolBar>(this, "tlbCtxMenu");
    place(tlbCtxMenu, 4425, 600, 5880, 570);
    tlbCtxMenu->setIconSize(QSize(16, 16));
    tlbCtxMenu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The key does three jobs: it picks the picture and the caption, and it becomes the object
    // name by which the click handler and the mode methods find the button. Renaming one means
    // changing those places too.
    for (const char* key : {"search", "edit", "delete", "newpatient"}) {
        static const QHash<QString, QString> captions{{"search", "Search"},
                                                      {"edit", "Edit"},
                                                      {"delete", "Delete"},
                                                      {"newpatient", "New Patient"}};
        const QString k = QString::fromLatin1(key);
        QAction* button = tlbCtxMenu->addAction(QIcon(QPixmap::fromImage(PatientPictures::toolbarPicture(k))),
                                                captions.value(k));
        button->setObjectName(k);
        button->setToolTip(captions.value(k));
    }
    connect(tlbCtxMenu, &QToolBar::actionTriggered, this, &frmSelectPatient::tlbCtxMenu_ButtonClick);

    mnuPopup = makeControl<QMenu>(this, "mnuPopup");
    mnuPopup->setTitle(QStringLiteral("Popup"));
    auto item = [this](const char* name, const char* caption) {
        QAction* a = mnuPopup->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnuPopupSearch = item("mnuPopupSearch", "&Search");
    mnuPopup->addSeparator();
    mnuPopupNewPatient = item("mnuPopupNewPatient", "&New Patient...");
    mnuPopup->addSeparator();
    mnuPopupEdit = item("mnuPopupEdit", "&Edit...");
    mnuPopupMerge = item("mnuPopupMerge", "Merge...");
    mnuPopupDelete = item("mnuPopupDelete", "&Delete");
    mnuPopup->addSeparator();
    mnuPopupCancel = item("mnuPopupCancel", "Cancel");
    connect(mnuPopupSearch, &QAction::triggered, this, &frmSelectPatient::PopupSearch);
    // The lambda looks up the command when it is triggered and not now, as commands_ is still
    // unfilled at this point of the constructor.
    connect(mnuPopupNewPatient, &QAction::triggered, this, [this] { runCommand(commands_.newPatient); });
    connect(mnuPopupEdit, &QAction::triggered, this, [this] { runCommand(commands_.edit); });
    connect(mnuPopupMerge, &QAction::triggered, this, [this] { runCommand(commands_.merge); });
    connect(mnuPopupDelete, &QAction::triggered, this, [this] { runCommand(commands_.remove); });
    // Edit, merge and delete work on a patient, so they start switched off.
    enableRowCommands(false);
}

// Puts the window into its starting state before it is first shown: position, column widths, the
// remembered group and cleared flags. The settings come first because selectRememberedGroup
// follows the reading of lastGroup_, and the group box is filled before a group is chosen in it.
void frmSelectPatient::load() {
    app::WaitCursor wait;
    app::ApplyLocaleFont(this);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    readColumnWidths();
    app::IniFile ini;
    ini.setPath(app::JoinPath(context_.UserDataFolder, QString::fromLatin1(app::settings::PreferencesFileName)));
    ini.setSection(QString::fromLatin1(app::settings::LastGroup.section));
    ini.setKey(QString::fromLatin1(app::settings::LastGroup.key));
    ini.setDefault(QString::fromLatin1(app::settings::LastGroup.defaultValue));
    // The stored text is read as a leading number and rounded half to even, so "3" gives 3 and
    // "2.5" gives 2.
    lastGroup_ = app::RoundHalfEvenToInt(app::ParseLeadingNumber(ini.Value()));
    sortDescendingNext_ = false;
    patientId_ = 0;
    selectMode_ = false;
    quickMeasure_ = false;
    LoadGroupCombo();
    // Set around this one call, so that code it reaches can tell it from the same call in
    // showEvent.
    loading_ = true;
    selectRememberedGroup();
    loading_ = false;
}

// Starts from the design width of each column and replaces it when a stored width was found and
// lies from 0 up to WidthLimit. A stored 0 hides the column; -5 or 5000 is ignored and the design
// width stays.
void frmSelectPatient::readColumnWidths() {
    app::IniFile ini;
    ini.setPath(app::JoinPath(context_.UserDataFolder, QString::fromLatin1(app::settings::PreferencesFileName)));
    ini.setSection(QString::fromLatin1(app::settings::DialogSection));
    for (int c = 0; c < PatientTableModel::ColumnCount; ++c) {
        // Column keys count from 1, while the model's columns count from 0.
        ini.setKey(app::settings::ColumnKey(c + 1));
        const QString value = ini.Value();
        int width = DesignWidths[size_t(c)];
        if (ini.Success()) {
            const std::int64_t w = app::RoundHalfEven(app::ParseLeadingNumber(value));
            if (w >= 0 && w < WidthLimit) width = static_cast<int>(w);
        }
        lvwPatients->setColumnHidden(c, width == 0);
        // A hidden column is given no width of 0; hiding it is enough.
        if (width > 0) lvwPatients->setColumnWidth(c, app::TwipsToPixels(width));
    }
}

void frmSelectPatient::writeSettings() {
    app::IniFile ini;
    ini.setPath(app::JoinPath(context_.UserDataFolder, QString::fromLatin1(app::settings::PreferencesFileName)));
    ini.setSection(QString::fromLatin1(app::settings::DialogSection));
    for (int c = 0; c < PatientTableModel::ColumnCount; ++c) {
        ini.setKey(app::settings::ColumnKey(c + 1));
        // A hidden column is written as 0, which readColumnWidths takes as hidden the next time.
        // Pixels go back to twips, the unit the widths are stored in.
        const int pixels = lvwPatients->isColumnHidden(c) ? 0 : lvwPatients->columnWidth(c);
        ini.setValue(QString::number(app::PixelsToTwips(pixels)));
    }
    ini.setSection(QString::fromLatin1(app::settings::LastGroup.section));
    ini.setKey(QString::fromLatin1(app::settings::LastGroup.key));
    ini.setValue(QString::number(lastGroup_));
}

void frmSelectPatient::Unload() {
    // Settings are kept when tag_ is empty, as confirmChoice leaves it. After "cancel" or "abort"
    // the new widths and group are dropped.
    if (tag_.isEmpty()) writeSettings();
    // Must come before close, or closeEvent would treat this as a closing by the user, hide the
    // window and refuse to close it.
    unloading_ = true;
    close();
}

// The three mode methods each set the same four things, so a window used again carries nothing
// over from the mode before.
void frmSelectPatient::MeasureMode() {
    selectMode_ = false;
    cmdQuickMeasure->setVisible(true);
    // Found by the object name given in createToolbarAndMenu; the result is used without a test,
    // so the name has to match.
    tlbCtxMenu->findChild<QAction*>("newpatient")->setEnabled(true);
    cmdOpen->setText(QStringLiteral("Measure"));
}

void frmSelectPatient::OpenMode() {
    selectMode_ = false;
    cmdQuickMeasure->setVisible(false);
    tlbCtxMenu->findChild<QAction*>("newpatient")->setEnabled(false);
    cmdOpen->setText(QStringLiteral("Open"));
}

void frmSelectPatient::SelectMode() {
    // SelectMode is the one mode that raises this flag; the other two and load clear it.
    selectMode_ = true;
    cmdQuickMeasure->setVisible(false);
    tlbCtxMenu->findChild<QAction*>("newpatient")->setEnabled(true);
    cmdOpen->setText(QStringLiteral("Select"));
}

// The id is kept even when the patient is not in the present list; the selection is then left
// alone.
void frmSelectPatient::setPatientID(int id) {
    patientId_ = id;
    const int row = model_->rowOfPatient(id);
    if (row >= 0) selectRow(row);
}

// Each showing: the quick choice forgotten, the list read afresh, and the keys
// in the list, so that a name typed at once searches. Left alone, the window
// would give them to its first control on the first showing and, later, back
// to the control that last had them, as the button that closed it.
void frmSelectPatient::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The window system also sends show events, as when a minimized window comes back. Those must
    // not reload the list and lose the user's selection.
    if (e->spontaneous()) return;
    quickMeasure_ = false;
    hideSearchBox();
    // The group box is filled first, since the remembered group is chosen from its entries.
    LoadGroupCombo();
    selectRememberedGroup();
    lvwPatients->setFocus(Qt::ActiveWindowFocusReason);
}

// Puts the search box away when the user turns to another window. The exception for keyboardOpen_
// is needed because opening a keyboard window can itself take the activation away.
void frmSelectPatient::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && !keyboardOpen_ && txtSearch->isVisible())
        hideSearchBox();
}

void frmSelectPatient::closeEvent(QCloseEvent* e) {
    if (unloading_) {
        e->accept();
        return;
    }
    // Closed by the window manager: answer "abort" and stay loaded for the caller.
    tag_ = QStringLiteral("abort");
    quickMeasure_ = false;
    // Hiding and then ignoring the event keeps the object alive. QDialog's own handler is not
    // called, as it would run reject and turn "abort" into "cancel".
    hide();
    e->ignore();
}

// Reached from the Cancel button and from Escape, which QDialog sends here. It hides without
// QDialog::reject, so the answer lies in tag_ and not in the dialog's result.
void frmSelectPatient::reject() {
    tag_ = QStringLiteral("cancel");
    quickMeasure_ = false;
    hide();
}

// The empty tag is what marks a confirmed choice, so it has to be cleared of an earlier "cancel"
// or "abort" before the window hides and the caller reads it.
void frmSelectPatient::confirmChoice() {
    tag_.clear();
    hide();
}

void frmSelectPatient::cmdQuickMeasure_Click() {
    // A quick measure belongs to no chosen patient, so the current one is set to 0. patientId_
    // keeps its value, and quickMeasure_ tells the two kinds of answer apart.
    context_.CurrentPatientID = 0;
    quickMeasure_ = true;
    confirmChoice();
}

void frmSelectPatient::cmdOpen_Click() {
    const int row = selectedRow();
    // With no row selected nothing happens and the window stays open.
    if (row < 0) return;
    patientId_ = model_->patientId(row);
    quickMeasure_ = false;
    confirmChoice();
}

// Keeps menu and toolbar in step. Merge appears in the first list alone, as it has a menu entry
// but no toolbar button.
void frmSelectPatient::enableRowCommands(bool enable) {
    for (QAction* a : {mnuPopupEdit, mnuPopupMerge, mnuPopupDelete}) a->setEnabled(enable);
    for (const char* key : {"edit", "delete"}) tlbCtxMenu->findChild<QAction*>(QString::fromLatin1(key))->setEnabled(enable);
}

void frmSelectPatient::enableOpen(bool enable) { cmdOpen->setEnabled(enable); }

QString frmSelectPatient::patientsCaption() const { return lblPatients->text(); }

void frmSelectPatient::runCommand(const Command& command) {
    // A command that was not set is passed over instead of being called.
    if (command) command();
}

// Tells the buttons apart by object name, not by caption. Search is handled in this window, the
// other three go through commands_ like their menu entries, and an unknown name does nothing.
void frmSelectPatient::tlbCtxMenu_ButtonClick(QAction* button) {
    const QString key = button->objectName();
    if (key == QLatin1String("search")) PopupSearch();
    else if (key == QLatin1String("edit")) runCommand(commands_.edit);
    else if (key == QLatin1String("delete")) runCommand(commands_.remove);
    else if (key == QLatin1String("newpatient")) runCommand(commands_.newPatient);
}
