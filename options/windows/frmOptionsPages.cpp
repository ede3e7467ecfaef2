// The controls of the options dialog and their connections; what they do is in
// frmOptions.cpp.
#include "options/windows/frmOptions.h"

#include "charting/windows/UpDownControl.h"
#include "widgets/FilteredLineEdit.h"
#include "widgets/OnScreenKeyboard.h"
#include "widgets/PageKeys.h"
#include "widgets/WindowLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

using app::makeControl;
using app::place;

namespace options {

namespace {
// The parent owns the label and deletes it, so the returned pointer matters only to a caller that
// changes the label further, as buildLayoutPage does for word wrap.
QLabel* label(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* l = new QLabel(text, parent);
    place(l, left, top, width, 255);
    return l;
}
// Controls put into the frame take their coordinates from its top left corner, not from the page:
// in fraLocations, at left 3960, the database box at left 960 stands 4920 from the page's edge.
QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, int l, int t, int w, int h) {
    auto* f = makeControl<QGroupBox>(parent, QString::fromLatin1(name), caption);
    place(f, l, t, w, h);
    return f;
}
}  // namespace

void frmOptions::buildButtons() {
    tbsOptions = makeControl<QTabBar>(this, "tbsOptions");
    place(tbsOptions, 120, 120, 7905, 375);
    tbsOptions->setExpanding(false);
    for (const char* caption : {"General", "Practice Info", "Tables", "Views Layout", "Setup COM Port"})
        tbsOptions->addTab(QString::fromLatin1(caption));
    // Key and caption are tied by position alone: tab 2 is "Tables" and gets "tables". A tab
    // added, moved or removed has to change in both lists and in TabCount; a key beyond TabCount
    // would not compile.
    const char* keys[TabCount] = {"general", "info", "tables", "viewslayout", "setupcom"};
    for (int i = 0; i < TabCount; ++i) tbsOptions->setTabData(i, QString::fromLatin1(keys[i]));
    cmdOK = makeControl<QPushButton>(this, "cmdOK", QStringLiteral("OK"));
    place(cmdOK, 3960, 6600, 1215, 435);
    cmdCancel = makeControl<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"));
    place(cmdCancel, 5280, 6600, 1215, 435);
    cmdApply = makeControl<QPushButton>(this, "cmdApply", QStringLiteral("&Apply"));
    place(cmdApply, 6600, 6600, 1215, 435);
    cmdApply->setEnabled(false);
    // In a dialog push buttons are auto-default unless told otherwise, and Enter in a text box
    // would press one of them. The buttons on the pages are switched off in the same way.
    for (QPushButton* b : {cmdOK, cmdCancel, cmdApply}) b->setAutoDefault(false);
}

// frmPractice gives its own two name boxes the same 100 characters and filter, so a change to
// these limits belongs in both dialogs.
app::FilteredLineEdit* frmOptions::makeNameBox(QWidget* parent, const char* name) {
    auto* box = makeControl<app::FilteredLineEdit>(parent, QString::fromLatin1(name));
    box->setMaxLength(100);
    box->setCharacterFilter(AcceptedInName);
    return box;
}

// Returns the spin control and hands the text box back through partner, a reference to the
// caller's member. The box has to be made first, since the control takes it as its buddy. Both
// still need placing by the caller.
charting::UpDownControl* frmOptions::makeSpin(QWidget* parent, const char* box, const char* spin, int min,
                                              int max, app::FilteredLineEdit*& partner) {
    partner = makeControl<app::FilteredLineEdit>(parent, QString::fromLatin1(box));
    // Nothing can be typed into the box, so no text outside min to max gets in from the keyboard.
    partner->setReadOnly(true);
    partner->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* control = makeControl<charting::UpDownControl>(parent, QString::fromLatin1(spin));
    control->setRange(min, max);
    control->setBuddy(partner);
    return control;
}

QGroupBox* frmOptions::buildMiscellaneousFrame(QWidget* page) {
    QGroupBox* f = frame(page, "fraMisc", QStringLiteral("Miscellaneous"), 120, 120, 3720, 2400);
    label(f, QStringLiteral("Max. # of measures (Per eye):"), 240, 375, 2400);
    updMaxMeasures = makeSpin(f, "txtMaxMeasures", "updMaxMeasures", 1, 4, txtMaxMeasures);
    // The box ends at 2700 + 480 = 3180, where the spin control begins, so the two look like one
    // field; moving one means moving the other.
    place(txtMaxMeasures, 2700, 330, 480, 315);
    place(updMaxMeasures, 3180, 330, 255, 315);
    chkShowFilteredWaveform = makeControl<QCheckBox>(f, "chkShowFilteredWaveform",
                                                     QStringLiteral("Show filtered curve from the waveform"));
    place(chkShowFilteredWaveform, 240, 840, 3360, 315);
    chkShowKeyboard = makeControl<QCheckBox>(f, "chkShowKeyboard", QStringLiteral("Show pop-up keyboard"));
    place(chkShowKeyboard, 240, 1200, 3360, 315);
    cmdClean = makeControl<QPushButton>(f, "cmdClean", QStringLiteral("Cleaning Mode"));
    place(cmdClean, 240, 1680, 1800, 450);
    cmdClean->setAutoDefault(false);
    return f;
}

// Starts at 3960 because fraMisc ends at 120 + 3720 = 3840 and a gap of 120 follows. The path
// boxes are plain line edits without the name filter.
QGroupBox* frmOptions::buildLocationsFrame(QWidget* page) {
    QGroupBox* f = frame(page, "fraLocations", QStringLiteral("File Locations"), 3960, 120, 3825, 1560);
    label(f, QStringLiteral("Database:"), 120, 375, 840);
    txtDBFileName = makeControl<QLineEdit>(f, "txtDBFileName");
    place(txtDBFileName, 960, 330, 2280, 315);
    cmdDBFileName = makeControl<QPushButton>(f, "cmdDBFileName", QStringLiteral("..."));
    place(cmdDBFileName, 3300, 330, 405, 315);
    label(f, QStringLiteral("Backup:"), 120, 855, 840);
    txtBKPFolder = makeControl<QLineEdit>(f, "txtBKPFolder");
    place(txtBKPFolder, 960, 810, 2280, 315);
    cmdBKPFolder = makeControl<QPushButton>(f, "cmdBKPFolder", QStringLiteral("..."));
    place(cmdBKPFolder, 3300, 810, 405, 315);
    for (QPushButton* b : {cmdDBFileName, cmdBKPFolder}) b->setAutoDefault(false);
    return f;
}

// The frame ends at 1800 + 720 = 2520, level with fraMisc at 120 + 2400.
QGroupBox* frmOptions::buildBackupFrame(QWidget* page) {
    QGroupBox* f = frame(page, "fraDatabase", QStringLiteral("Database"), 3960, 1800, 3825, 720);
    label(f, QStringLiteral("Create backup copy every"), 120, 345, 2040);
    updBKPFreq = makeSpin(f, "txtBKPFreq", "updBKPFreq", 0, 365, txtBKPFreq);
    place(txtBKPFreq, 2160, 300, 600, 315);
    place(updBKPFreq, 2760, 300, 255, 315);
    label(f, QStringLiteral("days."), 3120, 345, 600);
    return f;
}

// The frames' pointers can be dropped because page owns them. The page itself gets no geometry
// here, which leaves that to the caller, as with the other pages.
QWidget* frmOptions::buildGeneralPage() {
    auto* page = new QWidget(this);
    buildMiscellaneousFrame(page);
    buildLocationsFrame(page);
    buildBackupFrame(page);
    chkConfirmExit = makeControl<QCheckBox>(page, "chkConfirmExit", QStringLiteral("&Confirm on exit"));
    place(chkConfirmExit, 240, 2640, 3360, 315);
    return page;
}

QWidget* frmOptions::buildPracticePage() {
    auto* page = new QWidget(this);
    QGroupBox* f = frame(page, "fraPractice", QStringLiteral("Practice Info"), 120, 120, 7560, 1800);
    label(f, QStringLiteral("Doctor's Name:"), 240, 360, 3000);
    txtDoctorName = makeNameBox(f, "txtDoctorName");
    place(txtDoctorName, 240, 600, 7080, 315);
    label(f, QStringLiteral("Practice Name:"), 240, 1080, 3000);
    txtPracticeName = makeNameBox(f, "txtPracticeName");
    place(txtPracticeName, 240, 1320, 7080, 315);
    return page;
}

QWidget* frmOptions::buildLayoutPage() {
    auto* page = new QWidget(this);
    QGroupBox* f = frame(page, "fraViews", QStringLiteral("Views"), 120, 120, 7560, 5400);
    auto* note = label(f, QStringLiteral("Check the columns that you would like to appear in the patient "
                                         "database window."), 240, 360, 7080);
    note->setWordWrap(true);
    lvwLayout = makeControl<QTreeWidget>(f, "lvwLayout");
    place(lvwLayout, 240, 840, 4800, 3600);
    lvwLayout->setColumnCount(2);
    lvwLayout->setHeaderHidden(true);
    lvwLayout->setRootIsDecorated(false);
    lvwLayout->header()->setSectionResizeMode(QHeaderView::Stretch);
    cmdReset = makeControl<QPushButton>(f, "cmdReset", QStringLiteral("&Reset"));
    place(cmdReset, 5280, 840, 1215, 435);
    cmdReset->setAutoDefault(false);
    return page;
}

QWidget* frmOptions::buildPortPage() {
    auto* page = new QWidget(this);
    label(page, QStringLiteral("Select a COM port:"), 240, 360, 3000);
    cmbPort = makeControl<QComboBox>(page, "cmbPort");
    place(cmbPort, 240, 600, 2400, 315);
    return page;
}

// Runs after the build methods, since it uses the controls they create. Call it once: a second
// call would join each handler again and run it twice per signal.
void frmOptions::connectControls() {
    // The bar already has its tabs here. Adding the first one selects it and emits currentChanged,
    // which would otherwise reach tbsOptions_Click while the controls are still being built.
    connect(tbsOptions, &QTabBar::currentChanged, this, &frmOptions::tbsOptions_Click);
    app::TurnPagesWithCtrlTab(this, tbsOptions);
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdApply, &QPushButton::clicked, this, &frmOptions::cmdApply_Click);
    connect(cmdClean, &QPushButton::clicked, this, &frmOptions::cmdClean_Click);
    // clicked comes from the user's action and not from setChecked, so putting stored values into
    // the boxes does not run the handler. The textChanged signals below do follow setText.
    for (QCheckBox* box : {chkConfirmExit, chkShowFilteredWaveform})
        connect(box, &QCheckBox::clicked, this, &frmOptions::namesRule);
    connect(chkShowKeyboard, &QCheckBox::clicked, this, &frmOptions::chkShowKeyboard_Click);
    for (charting::UpDownControl* spin : {updMaxMeasures, updBKPFreq})
        connect(spin, &charting::UpDownControl::valueChanged, this, &frmOptions::namesRule);
    connect(txtMaxMeasures, &app::FilteredLineEdit::released, this, [this] { spinBox_MouseUp(updMaxMeasures); });
    connect(txtBKPFreq, &app::FilteredLineEdit::released, this, [this] { spinBox_MouseUp(updBKPFreq); });
    for (app::FilteredLineEdit* box : {txtDoctorName, txtPracticeName}) {
        connect(box, &QLineEdit::textChanged, this, &frmOptions::namesRule);
        // box is captured by value because the loop variable is gone when the signal arrives.
        connect(box, &app::FilteredLineEdit::released, this, [box] { app::OpenOnScreenKeyboard(box); });
    }
    connect(txtDBFileName, &QLineEdit::textChanged, this, &frmOptions::txtDBFileName_Change);
    connect(txtBKPFolder, &QLineEdit::textChanged, this, &frmOptions::txtBKPFolder_Change);
    connect(cmdDBFileName, &QPushButton::clicked, this, &frmOptions::cmdDBFileName_Click);
    connect(cmdBKPFolder, &QPushButton::clicked, this, &frmOptions::cmdBKPFolder_Click);
    // itemChanged follows any change to an item, a text set by code as well as a tick by the user,
    // so filling the connected tree runs the handler too.
    connect(lvwLayout, &QTreeWidget::itemChanged, this, &frmOptions::lvwLayout_ItemCheck);
    connect(cmdReset, &QPushButton::clicked, this, &frmOptions::cmdReset_Click);
    // Also emitted when code fills or clears the box: the first item added to an empty one moves
    // the index from -1 to 0.
    connect(cmbPort, &QComboBox::currentIndexChanged, this, &frmOptions::cmbPort_Click);
}

}  // namespace options
