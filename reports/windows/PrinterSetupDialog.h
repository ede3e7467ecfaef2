#pragma once

#include "reports/PageSettings.h"
#include "reports/PrinterAbilities.h"

#include <QDialog>
#include <QHash>

#include <array>

class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace reports {

class PrinterChoice;

// The printer setup behind the print dialogs' "Setup...": which printer the
// reports go to, its paper size and source, orientation, copies, sides and
// colour. It only chooses; printing, and a PDF file's name, belong to the
// print dialog. Each printer shows its own settings: those it was last left
// with, the defaults for one never used, and what was chosen for it earlier
// in this setup. A choice the printer cannot honour is shown greyed as the
// printer will print (one copy, one side, grey, its one feed); print quality
// comes back as it went in.
class PrinterSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrinterSetupDialog(const PrinterChoice& choice, QWidget* owner = nullptr);

    QString printerName() const;
    PageSettings settings() const;

private:
    void buildControls();
    void buildPrintingFrame();
    void fillPrinters(const QString& printer);
    void cboPrinter_Click();
    void showPrinter(const QString& printer);
    void showPapers(const QList<PaperName>& papers, int paperSize);
    void showSources(const QList<PaperSource>& sources, int bin);
    PageSettings shownSettings() const;

    const PrinterChoice& choice_;
    QComboBox* cboPrinter = nullptr;
    QComboBox* cboPaperSize = nullptr;
    QComboBox* cboPaperSource = nullptr;
    std::array<QRadioButton*, 2> opOrientation{};  // portrait, landscape
    QSpinBox* txtCopies = nullptr;
    QComboBox* cboSides = nullptr;
    QComboBox* cboColor = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QString shownPrinter_;
    PageSettings shown_;                       // the shown printer's settings as they went in
    QHash<QString, PageSettings> leftWith_;    // each printer as this setup last showed it
};

}  // namespace reports
