/*
 * Carries a print dialog from the stored printer to the finished job, with the shared
 * PrinterChoice holding the printer and its settings throughout. loadPrinter fills that choice and
 * cmdSetup_Click changes it, and both set the OK button by the paper size. printRun hides the
 * dialog, prints with setup_ and passes the outcome to done, which stores the printer before
 * QDialog ends.
 */
#include "reports/windows/PrintDialogBase.h"
#include "widgets/WaitCursor.h"

#include "core/AppContext.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "core/Prompts.h"
#include "reports/PrinterChoice.h"
#include "reports/PrinterList.h"
#include "widgets/StatusDisplay.h"
#include "widgets/WindowLayout.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace reports {

// OK is not connected here, because what it prints is up to the derived dialog.
PrintDialogBase::PrintDialogBase(PrinterChoice& printer, app::AppContext& context, app::Prompts& prompts,
                                 widgets::StatusDisplay& status, PrinterSetup setup, QWidget* parent)
    : QDialog(parent), printer_(printer), context_(context), prompts_(prompts), status_(status),
      showSetup_(std::move(setup)) {
    setWindowTitle(QStringLiteral("Print"));
    // Qt::CustomizeWindowHint with only the title hint leaves the title bar without a close
    // button, so the dialog is left through its own buttons or Esc.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    lblPrinter = app::makeControl<QLabel>(this, "lblPrinter", QStringLiteral("Printer:"));
    app::place(lblPrinter, 120, 240, 600, 195);
    lblPrinterName = app::makeControl<QLabel>(this, "lblPrinterName", QStringLiteral("*** Printer Name ***"));
    app::place(lblPrinterName, 720, 240, 3645, 195);
    cmdOK = app::makeControl<QPushButton>(this, "cmdOK", QStringLiteral("OK"));
    app::place(cmdOK, 4560, 360, 1800, 600);
    cmdOK->setDefault(true);
    cmdCancel = app::makeControl<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"));
    app::place(cmdCancel, 4560, 1080, 1800, 600);
    cmdSetup = app::makeControl<QPushButton>(this, "cmdSetup", QStringLiteral("Setup..."));
    app::place(cmdSetup, 4560, 1920, 1800, 600);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdSetup, &QPushButton::clicked, this, &PrintDialogBase::cmdSetup_Click);
}

QString PrintDialogBase::printerLabel() const { return lblPrinterName->text(); }

QString PrintDialogBase::preferencesPath() const {
    return app::JoinPath(context_.UserDataFolder, QStringLiteral("Preferences.ini"));
}

void PrintDialogBase::loadPrinter() {
    const QString stored = app::ReadIniValue(preferencesPath(), "Main", "PrinterName", printer_.current());
    setup_ = LoadReportSetup(context_, context_.bNoPachymeter);
    lblPrinterName->setText(printer_.current());
    if (!stored.isEmpty()) {
        lblPrinterName->setText(stored);
        const QString found = FindPrinter(printer_.printers(), stored, Qt::CaseInsensitive);
        if (!found.isEmpty()) printer_.select(found);
    }
    // The selection comes first, so the stored printer is already current when the settings are
    // loaded and their paper size is checked.
    printer_.LoadPrinterSettings();
    if (IsReportPaper(printer_.settings().PaperSize)) cmdOK->setEnabled(true);
    else cmdSetup_Click();
}

// A cancelled setup returns before anything is changed or stored; the setup itself gets the choice
// as const.
void PrintDialogBase::cmdSetup_Click() {
    const std::optional<PrinterSetupResult> chosen = showSetup_(this, printer_);
    if (!chosen) return;
    // The match is exact because the setup returns an entry of its own printer list; loadPrinter
    // ignores case for the name read from the file.
    const QString found = FindPrinter(printer_.printers(), chosen->printerName, Qt::CaseSensitive);
    if (!found.isEmpty()) {
        // Switching comes before the assignments, so they go into the settings that printer_ holds
        // after the switch.
        if (found != printer_.current()) printer_.select(found);
        // The setup shows each printer's settings as it will print them, and
        // what it shows is what it gives back.
        for (int key : {3, 0, 1, 4, 6, 5, 2})  // copies, orientation, paper, quality, duplex, colour, bin
            AssignPageSetting(printer_.settings(), key, chosen->settings[key]);
        lblPrinterName->setText(printer_.current());
    }
    // Storing comes before the paper check, so an unsuitable size is kept too, and the check then
    // greys OK.
    printer_.SavePrinterSettings();
    if (IsReportPaper(printer_.settings().PaperSize)) {
        cmdOK->setEnabled(true);
    } else {
        cmdOK->setEnabled(false);
        prompts_.message(PaperWarning, app::MsgButtons::OK, app::MsgIcon::Exclamation);
    }
}

QString PrintDialogBase::askPdfPath() {
    app::FileRequest request;
    request.title = QStringLiteral("Print to PDF file");
    request.filter = QStringLiteral("PDF file (*.pdf);;All files (*)");
    request.folder = context_.DocumentsFolder;
    request.fileName = QStringLiteral("Report.pdf");
    app::MakeDocumentsFolderFor(app::JoinPath(request.folder, request.fileName), context_.DocumentsFolder);
    return prompts_.saveFile(request);
}

// setup_ must be complete by now, since it goes to PrintDocument as it stands.
void PrintDialogBase::printRun(const QString& jobName, ReportFrame::Header header,
                               const std::function<void(ReportFrame&)>& report) {
    QString pdfPath;
    if (printer_.isPdfFile()) {
        pdfPath = askPdfPath();
        // Returning before hide() keeps the dialog open with its choices.
        if (pdfPath.isEmpty()) return;
    }
    hide();
    // Lets the hiding take effect before the print run occupies this thread.
    QApplication::processEvents();
    PrintResult result;
    {
        // The block destroys the wait cursor before an error box can open.
        app::WaitCursor wait;
        status_.ShowStatusMessage(QStringLiteral("Printing measurements, please wait..."));
        result = PrintDocument(printer_, pdfPath, setup_, header, report, jobName);
        status_.HideStatusMessage();
    }
    printed_ = result.outcome == PrintOutcome::Printed;
    if (!printed_) {
        const QString reason = result.error.isEmpty() ? QString() : QLatin1Char(' ') + result.error;
        prompts_.message(PrinterError + reason, app::MsgButtons::OK, app::MsgIcon::Critical);
    }
    done(printed_ ? QDialog::Accepted : QDialog::Rejected);
}

// QDialog's accept and reject both come through here, so Cancel and Esc store the printer as well.
void PrintDialogBase::done(int result) {
    unload();
    QDialog::done(result);
}

void PrintDialogBase::unload() {
    // A second call of done writes nothing.
    if (unloaded_) return;
    unloaded_ = true;
    app::IniFile ini;
    ini.setPath(preferencesPath());
    ini.setSection(QStringLiteral("Main"));
    ini.setKey(QStringLiteral("PrinterName"));
    ini.setValue(printer_.current());
    printer_.SavePrinterSettings();
}

}  // namespace reports
