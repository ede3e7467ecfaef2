#pragma once

#include "instrument/session/MeasuringSession.h"
#include "reports/windows/PrintDialogBase.h"

#include <array>
#include <vector>

class QGroupBox;
class QRadioButton;

namespace reports {

// The print dialog of a running session: the printer as frmPrint shows it,
// and the layout of the session printout (the waveform grid, or the overlay
// or sequential page of each eye's best reading). The measuring panel hides
// the layout choice, so from there the waveform grid prints.
class frmPrint2 : public PrintDialogBase {
    Q_OBJECT
public:
    frmPrint2(PrinterChoice& printer, app::AppContext& context, app::Prompts& prompts, widgets::StatusDisplay& status,
              session::LiveReadings readings, PrinterSetup setup = ShowPrinterSetupDialog, QWidget* parent = nullptr);

    // The load steps, before the dialog is shown.
    void load();
    // Hides the frame of the three layouts.
    void hidePlotChoice();
    // The Tags of the readings the overlay or sequential page printed.
    const std::vector<int>& printedTags() const { return integerList_; }

private:
    void cmdOK_Click();

    session::LiveReadings readings_;
    std::vector<int> integerList_;
    QGroupBox* fraPlot = nullptr;
    std::array<QRadioButton*, 3> opSignalAnalysis{};
};

}  // namespace reports
