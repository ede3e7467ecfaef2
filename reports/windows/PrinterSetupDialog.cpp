#include "reports/windows/PrinterSetupDialog.h"

#include "reports/PrinterList.h"
#include "widgets/LocaleFont.h"
#include "widgets/WindowLayout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace reports {

namespace {

constexpr int MaxCopies = 9999;

void addLabel(QWidget* frame, const char* name, const QString& caption, int left, int top, int width) {
    app::place(app::makeControl<QLabel>(frame, QString::fromLatin1(name), caption), left, top, width, 255);
}

// Shows the value the combo holds as data, or its first entry when none holds it.
void showData(QComboBox* box, int value) { box->setCurrentIndex(std::max(0, box->findData(value))); }

}  // namespace

PrinterSetupDialog::PrinterSetupDialog(const PrinterList& printers, const QString& printer,
                                       const PageSettings& settings, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      printers_(printers), settings_(settings) {
    setObjectName("PrinterSetupDialog");
    setWindowTitle(QStringLiteral("Print Setup"));
    setModal(true);
    buildControls();
    fillPrinters(printer);
    fillPapers(settings.PaperSize);
    opOrientation[settings.Orientation == 1 ? 0 : 1]->setChecked(true);
    cboPrinter_Click();
    connect(cboPrinter, &QComboBox::currentIndexChanged, this, &PrinterSetupDialog::cboPrinter_Click);
    connect(txtCopies, &QSpinBox::valueChanged, this, &PrinterSetupDialog::keepChoice);
    connect(cboSides, &QComboBox::currentIndexChanged, this, &PrinterSetupDialog::keepChoice);
    connect(cboColor, &QComboBox::currentIndexChanged, this, &PrinterSetupDialog::keepChoice);
    connect(cboPaperSource, &QComboBox::currentIndexChanged, this, &PrinterSetupDialog::keepChoice);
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
    cboPaperSize = app::makeControl<QComboBox>(fraPaper, "cboPaperSize");
    app::place(cboPaperSize, 900, 360, 2880, 345);
    addLabel(fraPaper, "lblPaperSource", QStringLiteral("Source:"), 120, 840, 700);
    cboPaperSource = app::makeControl<QComboBox>(fraPaper, "cboPaperSource");
    app::place(cboPaperSource, 900, 780, 2880, 345);

    auto* fraOrientation = app::makeControl<QGroupBox>(this, "fraOrientation", QStringLiteral("Orientation"));
    app::place(fraOrientation, 4200, 1020, 2280, 1260);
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
    cboPrinter->addItems(printers_.names());
    cboPrinter->setCurrentIndex(std::max(0, cboPrinter->findText(printer, Qt::MatchFixedString | Qt::MatchCaseSensitive)));
}

// The sizes the settings can name; a size of the printer's own stays as it is
// unless another is chosen.
void PrinterSetupDialog::fillPapers(int paperSize) {
    for (const PaperName& paper : KnownPapers()) cboPaperSize->addItem(paper.name, paper.code);
    int current = cboPaperSize->findData(paperSize);
    if (current < 0) {
        cboPaperSize->addItem(QStringLiteral("Other"), paperSize);
        current = cboPaperSize->count() - 1;
    }
    cboPaperSize->setCurrentIndex(current);
}

// Offers what the chosen printer can honour, with the user's choices; what it
// cannot is greyed and shows what it will do instead.
void PrinterSetupDialog::cboPrinter_Click() {
    const PrinterAbilities can = printers_.abilities(cboPrinter->currentText());
    const QSignalBlocker copies(txtCopies), sides(cboSides), colour(cboColor), source(cboPaperSource);
    txtCopies->setEnabled(can.copies);
    txtCopies->setValue(can.copies ? settings_.Copies : 1);
    cboSides->setEnabled(can.duplex);
    showData(cboSides, can.duplex ? settings_.Duplex : 1);
    cboColor->setEnabled(can.colour);
    showData(cboColor, can.colour ? settings_.ColorMode : 1);
    showSources(can.sources);
}

// The printer's sources; a bin it does not list stays as it is, shown as
// "Automatic" where the printer has no choice to offer, else as "Other".
void PrinterSetupDialog::showSources(const QList<PaperSource>& sources) {
    cboPaperSource->clear();
    for (const PaperSource& s : sources) cboPaperSource->addItem(s.name, s.bin);
    if (cboPaperSource->findData(settings_.PaperBin) < 0)
        cboPaperSource->addItem(sources.isEmpty() ? QStringLiteral("Automatic") : QStringLiteral("Other"),
                                settings_.PaperBin);
    showData(cboPaperSource, settings_.PaperBin);
    cboPaperSource->setEnabled(!sources.isEmpty());
}

// A choice the user makes is kept, so that it comes back when a printer that
// greyed it gives way to one that honours it.
void PrinterSetupDialog::keepChoice() {
    if (txtCopies->isEnabled()) settings_.Copies = txtCopies->value();
    if (cboSides->isEnabled()) settings_.Duplex = cboSides->currentData().toInt();
    if (cboColor->isEnabled()) settings_.ColorMode = cboColor->currentData().toInt();
    if (cboPaperSource->isEnabled()) settings_.PaperBin = cboPaperSource->currentData().toInt();
}

QString PrinterSetupDialog::printerName() const { return cboPrinter->currentText(); }

PageSettings PrinterSetupDialog::settings() const {
    PageSettings chosen = settings_;
    chosen.PaperSize = cboPaperSize->currentData().toInt();
    chosen.Orientation = opOrientation[0]->isChecked() ? 1 : 2;
    chosen.Copies = txtCopies->value();
    chosen.Duplex = cboSides->currentData().toInt();
    chosen.ColorMode = cboColor->currentData().toInt();
    chosen.PaperBin = cboPaperSource->currentData().toInt();
    return chosen;
}

}  // namespace reports
