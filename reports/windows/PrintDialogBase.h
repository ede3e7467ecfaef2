#pragma once

#include "reports/PageFrame.h"
#include "reports/PrintJob.h"
#include "reports/windows/PrinterSetup.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace app {
class Prompts;
struct AppContext;
}
namespace widgets {
class StatusDisplay;
}

namespace reports {

class PrinterChoice;

// What both print dialogs share: the printer label, "Setup...", the paper
// check, the print run with its one error message, and storing the printer
// and its settings whenever the dialog goes away, after Cancel too.
class PrintDialogBase : public QDialog {
    Q_OBJECT
public:
    // The message of a document that could not be started.
    static inline const QString PrinterError = QStringLiteral("An error occurred with the selected printer.");
    static inline const QString PaperWarning = QStringLiteral("Please select Letter, Legal or A4 size of paper.");

    QString printerLabel() const;
    bool printed() const { return printed_; }
    const ReportSetup& reportSetup() const { return setup_; }

protected:
    PrintDialogBase(PrinterChoice& printer, app::AppContext& context, app::Prompts& prompts,
                    widgets::StatusDisplay& status, PrinterSetup setup, QWidget* parent);

    // The load steps both dialogs share: the stored printer, the practice's
    // names, the printer's settings, the graph style and the paper check.
    void loadPrinter();
    // Hides the dialog and prints the job under its name; on a failure shows
    // the error with its reason. Ends the dialog either way, unless the PDF
    // file choice was cancelled.
    void printRun(const QString& jobName, ReportFrame::Header header,
                  const std::function<void(ReportFrame&)>& report);
    void done(int result) override;

    QLabel* lblPrinter = nullptr;
    QLabel* lblPrinterName = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdSetup = nullptr;

    PrinterChoice& printer_;
    app::AppContext& context_;
    app::Prompts& prompts_;
    widgets::StatusDisplay& status_;
    ReportSetup setup_;

private:
    void cmdSetup_Click();
    void unload();
    QString preferencesPath() const;
    QString askPdfPath();

    PrinterSetup showSetup_;
    bool unloaded_ = false;
    bool printed_ = false;
};

}  // namespace reports
