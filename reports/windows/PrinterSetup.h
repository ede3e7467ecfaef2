#pragma once

#include "reports/PageSettings.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace reports {

class PrinterChoice;

// What the printer setup gives back when the user confirms it.
struct PrinterSetupResult {
    QString printerName;
    PageSettings settings;
};

// Shows a printer setup on the current printer with its settings; nothing
// when the user cancels. Tests hand in a scripted one.
using PrinterSetup = std::function<std::optional<PrinterSetupResult>(QWidget* owner, const PrinterChoice& choice)>;

// The printer setup window (PrinterSetupDialog).
std::optional<PrinterSetupResult> ShowPrinterSetupDialog(QWidget* owner, const PrinterChoice& choice);

}  // namespace reports
