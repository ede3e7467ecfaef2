/*
 * Lets the user pick a printer and edit a copy of its settings, while the PrinterChoice behind it
 * is only read. showPrinter fills the controls from the printer's abilities and settings, and
 * shownSettings reads them back. When another printer is picked, the controls are first saved in
 * leftWith_ under shownPrinter_, then refilled. The caller takes the result from printerName and
 * settings while the dialog still exists, since both read the controls.
 */
#include "reports/windows/PrinterSetupDialog.h"

#include "reports/PrinterChoice.h"
#include "reports/PrinterList.h"
#include "widgets/LocaleFont.h"
#include "widgets/WindowLayout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace reports {

namespace {

constexpr int MaxCopies = 9999;

// left and top count from the corner of the frame, not of the window; the height is the same for
// each label.
void addLabel(QWidget* frame, const char* name, const QString& caption, int left, int top, int width) {
    app::place(app::makeControl<QLabel>(frame, QString::fromLatin1(name), caption), left, top, width, 255);
}

// Shows the value the combo holds as data, or its first entry when none holds it.
void showData(QComboBox* box, int value) { box->setCurrentIndex(std::max(0, box->findData(value))); }

}  // namespace

PrinterSetupDialog::PrinterSetupDialog(const PrinterChoice& choice, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      choice_(choice) {
    setObjectName("PrinterSetupDialog");
    setWindowTitle(QStringLiteral("Print Setup"));
    setModal(true);
    buildControls();
    fillPrinters(choice.current());
    // The name is taken from the combo, not from the choice, because fillPrinters may have fallen
    // back to the first entry.
    showPrinter(cboPrinter->currentText());
    // Connected only after the first fill: an earlier signal would run cboPrinter_Click and save
    // half-filled controls under an empty printer name.
    connect(cboPrinter, &QComboBox::currentIndexChanged, this, &PrinterSetupDialog::cboPrinter_Click);
    app::ApplyLocaleFont(this);
}

void PrinterSetupDialog::buildControls() {
    app::setFixedSizeTwips(this, 6600, 4320);
    auto* fraPrinter = app::makeControl<QGroupBox>(this, "fraPrinter", QStringLiteral("Printer"));
    app::place(fraPrinter, 120, 120, 6360, 780);
    addLabel(fraPrinter, "lblPrinter", QStringLiteral("Name:"), 120, 360, 700);
    cboPrinter = app::makeControl<QComboBox>(fraPrinter, "cboPrinter");
    app::place(cboPrinter, 900, 300, 5280, 345);

    auto* fraPaper = app::makeControl<QGroupBox>(this, "fraPaper", QStringLiteral("Paper"));
    app::place(fraPaper, 120, 1020, 3960, 1260);
    addLabel(fraPaper, "lblPaperSize", QStringLiteral("Size:"), 120, 420, 700);
    // The two paper combos stay empty here, as their entries depend on the printer and are filled
    // by showPrinter.
    cboPaperSize = app::makeControl<QComboBox>(fraPaper, "cboPaperSize");
    app::place(cboPaperSize, 900, 360, 2880, 345);
    addLabel(fraPaper, "lblPaperSource", QStringLiteral("Source:"), 120, 840, 700);
    cboPaperSource = app::makeControl<QComboBox>(fraPaper, "cboPaperSource");
    app::place(cboPaperSource, 900, 780, 2880, 345);

    auto* fraOrientation = app::makeControl<QGroupBox>(this, "fraOrientation", QStringLiteral("Orientation"));
    app::place(fraOrientation, 4200, 1020, 2280, 1260);
    // Index 0 stands for orientation code 1 and index 1 for code 2. The two buttons share a
    // parent, so Qt keeps just one of them checked.
    opOrientation[0] = app::makeControl<QRadioButton>(fraOrientation, "opOrientation(0)", QStringLiteral("Portrait"));
    app::place(opOrientation[0], 180, 360, 1980, 285);
    opOrientation[1] = app::makeControl<QRadioButton>(fraOrientation, "opOrientation(1)", QStringLiteral("Landscape"));
    app::place(opOrientation[1], 180, 780, 1980, 285);

    buildPrintingFrame();
    cmdOK = app::makeButton(this, "cmdOK", QStringLiteral("OK"), {3480, 3780, 1440, 405}, this, &QDialog::accept);
    cmdOK->setDefault(true);
    cmdCancel =
        app::makeButton(this, "cmdCancel", QStringLiteral("Cancel"), {5040, 3780, 1440, 405}, this, &QDialog::reject);
}

// Copies, sides and colour, with the codes the settings keep.
void PrinterSetupDialog::buildPrintingFrame() {
    auto* fraPrinting = app::makeControl<QGroupBox>(this, "fraPrinting", QStringLiteral("Printing"));
    app::place(fraPrinting, 120, 2400, 6360, 1260);
    addLabel(fraPrinting, "lblCopies", QStringLiteral("Copies:"), 120, 420, 700);
    txtCopies = app::makeControl<QSpinBox>(fraPrinting, "txtCopies");
    app::place(txtCopies, 900, 360, 900, 345);
    txtCopies->setRange(1, MaxCopies);
    addLabel(fraPrinting, "lblColor", QStringLiteral("Color:"), 2400, 420, 700);
    cboColor = app::makeControl<QComboBox>(fraPrinting, "cboColor");
    app::place(cboColor, 3180, 360, 2940, 345);
    // Each entry carries its code as data, apart from its position: "Grayscale" stands second but
    // holds 1. Reading the index instead of the data would store wrong codes.
    cboColor->addItem(QStringLiteral("Color"), 2);
    cboColor->addItem(QStringLiteral("Grayscale"), 1);
    addLabel(fraPrinting, "lblSides", QStringLiteral("Sides:"), 120, 840, 700);
    cboSides = app::makeControl<QComboBox>(fraPrinting, "cboSides");
    app::place(cboSides, 900, 780, 5220, 345);
    cboSides->addItem(QStringLiteral("One-sided"), 1);
    cboSides->addItem(QStringLiteral("Two-sided, long edge"), 2);
    cboSides->addItem(QStringLiteral("Two-sided, short edge"), 3);
}

// The system's printers and "PDF file", the current one chosen.
void PrinterSetupDialog::fillPrinters(const QString& printer) {
    cboPrinter->addItems(choice_.printers().names());
    // findText gives -1 for a printer that is not listed, which max turns into the first entry.
    // Qt::MatchFixedString alone would ignore case.
    cboPrinter->setCurrentIndex(std::max(0, cboPrinter->findText(printer, Qt::MatchFixedString | Qt::MatchCaseSensitive)));
}

// The printer left keeps what was chosen for it, should it be chosen again.
void PrinterSetupDialog::cboPrinter_Click() {
    // The combo already shows the new printer, but shownPrinter_ and the other controls still
    // belong to the old one, so saving must come before showPrinter overwrites them.
    leftWith_.insert(shownPrinter_, shownSettings());
    showPrinter(cboPrinter->currentText());
}

// The printer's settings with what it offers; what it cannot do is greyed.
void PrinterSetupDialog::showPrinter(const QString& printer) {
    const PrinterAbilities can = choice_.printers().abilities(printer);
    shownPrinter_ = printer;
    // Choices made earlier in this setup go before the remembered ones. With A changed to 3
    // copies, then B picked, then A again, the 3 copies are back.
    shown_ = leftWith_.contains(printer) ? leftWith_.value(printer) : choice_.remembered(printer);
    showPapers(can.papers, shown_.PaperSize);
    // A code other than 1 shows as landscape and comes back as 2.
    opOrientation[shown_.Orientation == 1 ? 0 : 1]->setChecked(true);
    txtCopies->setEnabled(can.copies);
    // The value is set on a greyed control too, because shownSettings reads it all the same. The
    // spin box limits it to its range, so 0 copies would show and come back as 1.
    txtCopies->setValue(shown_.Copies);
    cboSides->setEnabled(can.duplex);
    showData(cboSides, shown_.Duplex);
    cboColor->setEnabled(can.colour);
    showData(cboColor, shown_.ColorMode);
    showSources(can.sources, shown_.PaperBin);
}

// The printer's own sizes; a size it does not list stays as it is, "Other",
// unless another is chosen.
void PrinterSetupDialog::showPapers(const QList<PaperName>& papers, int paperSize) {
    cboPaperSize->clear();
    for (const PaperName& paper : papers) cboPaperSize->addItem(paper.name, paper.code);
    // "Other" holds the unlisted code as its data, so it comes back unchanged. With codes 1 and 9
    // listed and 5 set, it becomes the third entry and is selected. It also keeps the combo from
    // being empty when the printer lists no sizes.
    if (cboPaperSize->findData(paperSize) < 0) cboPaperSize->addItem(QStringLiteral("Other"), paperSize);
    showData(cboPaperSize, paperSize);
}

// The printer's sources, or "Automatic" greyed where it has no choice to offer.
void PrinterSetupDialog::showSources(const QList<PaperSource>& sources, int bin) {
    cboPaperSource->clear();
    for (const PaperSource& s : sources) cboPaperSource->addItem(s.name, s.bin);
    // The entry carries the given bin, so the setting passes through unchanged.
    if (sources.isEmpty()) cboPaperSource->addItem(QStringLiteral("Automatic"), bin);
    // Unlike a paper size, a bin missing from a list with entries is replaced by the first source.
    showData(cboPaperSource, bin);
    cboPaperSource->setEnabled(!sources.isEmpty());
}

PageSettings PrinterSetupDialog::shownSettings() const {
    // Starting from the settings as they went in keeps the fields that have no control here, such
    // as print quality.
    PageSettings s = shown_;
    s.PaperSize = cboPaperSize->currentData().toInt();
    s.Orientation = opOrientation[0]->isChecked() ? 1 : 2;
    s.Copies = txtCopies->value();
    s.Duplex = cboSides->currentData().toInt();
    s.ColorMode = cboColor->currentData().toInt();
    s.PaperBin = cboPaperSource->currentData().toInt();
    return s;
}

QString PrinterSetupDialog::printerName() const { return cboPrinter->currentText(); }

PageSettings PrinterSetupDialog::settings() const { return shownSettings(); }

}  // namespace reports
