// The controls of the export wizard's two pages and its navigation bar.
#include "export/windows/frmExport.h"

#include "widgets/SelectAllBox.h"
#include "widgets/WindowLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace exporting {

namespace {

// Sets the object name by hand because the box is built directly, not through app::makeControl;
// the Qt parent owns it.
QCheckBox* makeSelectAll(QWidget* parent, const char* name) {
    auto* box = new app::SelectAllBox(QStringLiteral("Select all"), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width) {
    auto* label = app::makeControl<QLabel>(parent, QString::fromLatin1(name), text);
    app::place(label, left, top, width, 255);
    return label;
}

// Only the box is returned; its label stays with the page, which owns it. The label spans 150 to
// 405, so the box at 420 clears it by 15.
QComboBox* makeFilter(QWidget* page, const char* label, const QString& caption, const char* combo, int left,
                      int width) {
    makeLabel(page, label, caption, left, 150, width);
    auto* box = app::makeControl<QComboBox>(page, QString::fromLatin1(combo));
    app::place(box, left, 420, width, 315);
    return box;
}

}  // namespace

// Sets the page's member pointers, which are null until this has run. Both pages take the same
// rectangle, 0 to 5640 down, so they lie on top of each other and only one should be visible at a
// time.
QWidget* frmExport::buildPatientsPage() {
    auto* page = app::makeControl<QWidget>(this, QStringLiteral("fraStep(0)"));
    app::place(page, 0, 0, 9450, 5640);
    cboGroups = makeFilter(page, "lblGroups", QStringLiteral("Groups:"), "cboGroups", 120, 2880);
    cboSex = makeFilter(page, "lblSex", QStringLiteral("Sex:"), "cboSex", 3240, 2640);
    cboRaces = makeFilter(page, "lblRaces", QStringLiteral("Race:"), "cboRaces", 6120, 3210);
    makeLabel(page, "lblSelectPatient", QStringLiteral("Select the patient from the list"), 120, 900, 5000);
    lvwPatients = app::makeControl<QTreeWidget>(page, QStringLiteral("lvwPatients"));
    app::place(lvwPatients, 120, 1170, 9210, 3900);
    // Name has to stay column 0: exportRequest() reads the tick and the patient's number
    // (Qt::UserRole) from that column of each top-level item.
    lvwPatients->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("ID"), QStringLiteral("Birth Date"),
                                  QStringLiteral("Sex"), QStringLiteral("Race"), QStringLiteral("Group")});
    lvwPatients->setRootIsDecorated(false);
    lvwPatients->setUniformRowHeights(true);
    // A header section is sized in pixels, hence the conversion. The widths add up to 2700 + 5 *
    // 1260 = 9000, which fits the list's 9210.
    lvwPatients->header()->resizeSection(0, app::TwipsToPixels(2700));
    for (int column = 1; column < 6; ++column) lvwPatients->header()->resizeSection(column, app::TwipsToPixels(1260));
    chkSelectAllPatients = makeSelectAll(page, "chkSelectAllPatients");
    app::place(chkSelectAllPatients, 120, 5160, 1500, 255);
    return page;
}

// Hands the list and its box back through lvw and chk, so the caller's members are set on return.
// The frame itself is returned unplaced; positions inside it count from its own corner.
QGroupBox* frmExport::buildFieldFrame(QWidget* page, const char* frame, const QString& caption, const char* list,
                                      const char* all, QTreeWidget*& lvw, QCheckBox*& chk) {
    auto* box = app::makeControl<QGroupBox>(page, QString::fromLatin1(frame), caption);
    lvw = app::makeControl<QTreeWidget>(box, QString::fromLatin1(list));
    app::place(lvw, 120, 270, 4260, 2700);
    lvw->setHeaderHidden(true);
    lvw->setRootIsDecorated(false);
    chk = makeSelectAll(box, all);
    app::place(chk, 120, 3060, 1500, 255);
    return box;
}

QWidget* frmExport::buildFieldsPage() {
    auto* page = app::makeControl<QWidget>(this, QStringLiteral("fraStep(1)"));
    app::place(page, 0, 0, 9450, 5640);
    makeLabel(page, "lblSelectFields", QStringLiteral("Select the fields to export:"), 120, 150, 5000);
    app::place(buildFieldFrame(page, "fraPatientsFields", QStringLiteral("Patients"), "lvwPatientsFields",
                               "chkPatientsFieldsAll", lvwPatientsFields, chkPatientsFieldsAll),
               120, 450, 4530, 3450);
    app::place(buildFieldFrame(page, "fraMeasuresFields", QStringLiteral("Measures"), "lvwMeasuresFields",
                               "chkMeasuresFieldsAll", lvwMeasuresFields, chkMeasuresFieldsAll),
               4800, 450, 4530, 3450);
    makeLabel(page, "lblSaveAs", QStringLiteral("Save exported file as:"), 120, 4080, 4000);
    txtExportFileName = app::makeControl<QLineEdit>(page, QStringLiteral("txtExportFileName"));
    // Qt cuts longer text at this length, also when code sets it.
    txtExportFileName->setMaxLength(100);
    app::place(txtExportFileName, 120, 4350, 5460, 315);
    cmdBrowse = app::makeControl<QPushButton>(page, QStringLiteral("cmdBrowse"), QStringLiteral("Browse..."));
    // Qt makes push buttons in a dialog auto-default, which would let Enter press this one.
    cmdBrowse->setAutoDefault(false);
    app::place(cmdBrowse, 5700, 4320, 1200, 375);
    makeLabel(page, "lblSelectValues", QStringLiteral("Select the values to export:"), 7080, 4080, 2250);
    // The order matters: the export run and the stored settings both take opMeasures[0] being
    // checked as "best scores only".
    const QString captions[2] = {QStringLiteral("Best waveform scores"), QStringLiteral("All")};
    for (int i = 0; i < 2; ++i) {
        // Radio buttons with the same parent exclude each other, so no button group is needed.
        // Neither is checked here.
        opMeasures[i] = app::makeControl<QRadioButton>(page, QStringLiteral("opMeasures(%1)").arg(i), captions[i]);
        app::place(opMeasures[i], 7080, 4350 + i * 300, 2250, 255);
    }
    return page;
}

// The bar belongs to the dialog, not to a page, so it stays in view whichever page shows; it
// starts at 5700, just under the pages' end at 5640.
void frmExport::buildNavigation() {
    auto* rule = app::makeControl<QFrame>(this, QStringLiteral("linNav"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    app::place(rule, 0, 5700, 9450, 30);
    // The index is each button's identity: stopRun() enables 1 and 4 again as Cancel and Export,
    // so a new button must not shift these.
    const char* captions[NavCount] = {"Help", "Cancel", "< &Back", "&Next >", "Export"};
    const int lefts[NavCount] = {120, 4560, 5820, 6960, 8190};
    for (int i = 0; i < NavCount; ++i) {
        cmdNav[i] = app::makeControl<QPushButton>(this, QStringLiteral("cmdNav(%1)").arg(i),
                                                  QString::fromLatin1(captions[i]));
        cmdNav[i]->setAutoDefault(false);
        app::place(cmdNav[i], lefts[i], 5880, 1140, 375);
    }
    // Hidden, not left out: the other indexes hold, and the export run can disable the whole array
    // without meeting a null pointer.
    cmdNav[0]->hide();
}

}  // namespace exporting
