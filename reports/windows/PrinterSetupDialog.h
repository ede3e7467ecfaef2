#pragma once

#include "reports/PageSettings.h"
#include "reports/PrinterAbilities.h"

#include <QDialog>

#include <array>

class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace reports {

class PrinterList;

// The printer setup behind the print dialogs' "Setup...": which printer the
// reports go to, its paper size and source, orientation, copies, sides and
// colour. It only chooses; printing, and a PDF file's name, belong to the
// print dialog. A choice the chosen printer cannot honour is shown greyed as
// the printer will print (one copy, one side, grey); print quality comes back
// as it went in, as does a size or source the printer alone knows ("Other").
class PrinterSetupDialog : public QDialog {
    Q_OBJECT
public:
    PrinterSetupDialog(const PrinterList& printers, const QString& printer, const PageSettings& settings,
                       QWidget* owner = nullptr);

    QString printerName() const;
    PageSettings settings() const;

private:
    void buildControls();
    void buildPrintingFrame();
    void fillPrinters(const QString& printer);
    void fillPapers(int paperSize);
    void cboPrinter_Click();
    void showSources(const QList<PaperSource>& sources);
    void keepChoice();

    const PrinterList& printers_;
    QComboBox* cboPrinter = nullptr;
    QComboBox* cboPaperSize = nullptr;
    QComboBox* cboPaperSource = nullptr;
    std::array<QRadioButton*, 2> opOrientation{};  // portrait, landscape
    QSpinBox* txtCopies = nullptr;
    QComboBox* cboSides = nullptr;
    QComboBox* cboColor = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    PageSettings settings_;  // what the user chose, also where a printer greys it
};

}  // namespace reports
