#include "reports/windows/PrinterSetup.h"

#include "reports/PrinterChoice.h"
#include "reports/PrinterList.h"

#include <QPrintDialog>
#include <QPrinter>

namespace reports {

std::optional<PrinterSetupResult> ShowPrinterSetupDialog(QWidget* owner, const PrinterChoice& choice) {
    QPrinter printer(QPrinter::HighResolution);
    choice.configure(printer);
    QPrintDialog dialog(&printer, owner);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    PrinterSetupResult result;
    // The dialog's own print-to-file choice is our "PDF file" target; its
    // file name is asked when the document starts.
    result.printerName = printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty()
                             ? PdfFilePrinter
                             : printer.printerName();
    result.settings = ReadPageSettings(printer, choice.settings());
    return result;
}

}  // namespace reports
