/*
 * Runs the setup window modally and copies the chosen name and settings out before the window is
 * destroyed, giving nothing unless it was accepted.
 */
#include "reports/windows/PrinterSetup.h"

#include "reports/PrinterChoice.h"
#include "reports/windows/PrinterSetupDialog.h"
#include "widgets/BoxAnswers.h"

namespace reports {

std::optional<PrinterSetupResult> ShowPrinterSetupDialog(QWidget* owner, const PrinterChoice& choice) {
    PrinterSetupDialog dialog(choice, owner);
    if (app::RunToAnswer(dialog) != QDialog::Accepted) return std::nullopt;
    return PrinterSetupResult{dialog.printerName(), dialog.settings()};
}

}  // namespace reports
