#pragma once

#include "reports/PageSettings.h"

#include <QDialog>

#include <array>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace reports {

class PrinterList;

// The printer setup behind the print dialogs' "Setup...": which printer the
// reports go to, and the paper and orientation they print on. It only chooses;
// printing, and a PDF file's name, belong to the print dialog. The settings it
// does not show (bin, copies, quality, colour, duplex) come back as they went in.
class PrinterSetupDialog : public QDialog {
    Q_OBJECT
public:
    PrinterSetupDialog(const PrinterList& printers, const QString& printer, const PageSettings& settings,
                       QWidget* owner = nullptr);

    QString printerName() const;
    PageSettings settings() const;

private:
    void buildControls();
    void fillPrinters(const PrinterList& printers, const QString& printer);
    void fillPapers(int paperSize);

    QComboBox* cboPrinter = nullptr;
    QComboBox* cboPaperSize = nullptr;
    std::array<QRadioButton*, 2> opOrientation{};  // portrait, landscape
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    PageSettings settings_;
};

}  // namespace reports
