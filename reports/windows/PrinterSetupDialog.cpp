#include "reports/windows/PrinterSetupDialog.h"

#include "reports/PrinterList.h"
#include "widgets/LocaleFont.h"
#include "widgets/WindowLayout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace reports {

PrinterSetupDialog::PrinterSetupDialog(const PrinterList& printers, const QString& printer,
                                       const PageSettings& settings, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      settings_(settings) {
    setObjectName("PrinterSetupDialog");
    setWindowTitle(QStringLiteral("Print Setup"));
    setModal(true);
    buildControls();
    fillPrinters(printers, printer);
    fillPapers(settings.PaperSize);
    opOrientation[settings.Orientation == 1 ? 0 : 1]->setChecked(true);
    app::ApplyLocaleFont(this);
}

void PrinterSetupDialog::buildControls() {
    app::setFixedSizeTwips(this, 6600, 2760);
    auto* fraPrinter = app::makeControl<QGroupBox>(this, "fraPrinter", QStringLiteral("Printer"));
    app::place(fraPrinter, 120, 120, 6360, 780);
    app::place(app::makeControl<QLabel>(fraPrinter, "lblPrinter", QStringLiteral("Name:")), 120, 360, 660, 255);
    cboPrinter = app::makeControl<QComboBox>(fraPrinter, "cboPrinter");
    app::place(cboPrinter, 840, 300, 5340, 345);

    auto* fraPaper = app::makeControl<QGroupBox>(this, "fraPaper", QStringLiteral("Paper"));
    app::place(fraPaper, 120, 1020, 3960, 1020);
    app::place(app::makeControl<QLabel>(fraPaper, "lblPaperSize", QStringLiteral("Size:")), 120, 420, 660, 255);
    cboPaperSize = app::makeControl<QComboBox>(fraPaper, "cboPaperSize");
    app::place(cboPaperSize, 840, 360, 2940, 345);

    auto* fraOrientation = app::makeControl<QGroupBox>(this, "fraOrientation", QStringLiteral("Orientation"));
    app::place(fraOrientation, 4200, 1020, 2280, 1020);
    opOrientation[0] = app::makeControl<QRadioButton>(fraOrientation, "opOrientation(0)", QStringLiteral("Portrait"));
    app::place(opOrientation[0], 180, 300, 1980, 285);
    opOrientation[1] = app::makeControl<QRadioButton>(fraOrientation, "opOrientation(1)", QStringLiteral("Landscape"));
    app::place(opOrientation[1], 180, 630, 1980, 285);

    cmdOK = app::makeButton(this, "cmdOK", QStringLiteral("OK"), {3480, 2220, 1440, 405}, this, &QDialog::accept);
    cmdOK->setDefault(true);
    cmdCancel =
        app::makeButton(this, "cmdCancel", QStringLiteral("Cancel"), {5040, 2220, 1440, 405}, this, &QDialog::reject);
}

// The system's printers and "PDF file", the current one chosen.
void PrinterSetupDialog::fillPrinters(const PrinterList& printers, const QString& printer) {
    cboPrinter->addItems(printers.names());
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

QString PrinterSetupDialog::printerName() const { return cboPrinter->currentText(); }

PageSettings PrinterSetupDialog::settings() const {
    PageSettings chosen = settings_;
    chosen.PaperSize = cboPaperSize->currentData().toInt();
    chosen.Orientation = opOrientation[0]->isChecked() ? 1 : 2;
    return chosen;
}

}  // namespace reports
