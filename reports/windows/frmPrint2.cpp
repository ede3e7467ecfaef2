/*
 * Builds a print dialog with three layout choices on top of PrintDialogBase and passes the chosen
 * layout to the base's printRun. The live readings given to the constructor stay in the dialog,
 * and the OK handler hands them to the matching print function. The tags returned by the overlay
 * and sequential functions are kept for the caller to read afterwards.
 */
#include "reports/windows/frmPrint2.h"

#include "reports/SessionReports.h"
#include "widgets/LocaleFont.h"
#include "widgets/WindowLayout.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace reports {

frmPrint2::frmPrint2(PrinterChoice& printer, app::AppContext& context, app::Prompts& prompts,
                     widgets::StatusDisplay& status, session::LiveReadings readings, PrinterSetup setup,
                     QWidget* parent)
    : PrintDialogBase(printer, context, prompts, status, std::move(setup), parent),
      readings_(std::move(readings)) {
    setObjectName(QStringLiteral("frmPrint2"));
    app::setFixedSizeTwips(this, 6435, 3105);
    fraPlot = app::makeControl<QGroupBox>(this, "fraPlot", QStringLiteral("Select the graph to print"));
    app::place(fraPlot, 120, 720, 4335, 2265);
    auto* picture = app::makeControl<QWidget>(fraPlot, "picPlot");
    app::place(picture, 120, 240, 4095, 1905);
    const char* captions[] = {"Waveform", "Overlay", "Sequential"};
    // The buttons share one parent, so Qt keeps them mutually exclusive. The index ties caption,
    // place and meaning together: the tops fall at 240, 795 and 1350, and cmdOK_Click takes 0 as
    // Waveform, 1 as Overlay and otherwise Sequential.
    for (int i = 0; i < 3; ++i) {
        QRadioButton*& option = opSignalAnalysis[static_cast<size_t>(i)];
        option = app::makeControl<QRadioButton>(picture, QStringLiteral("opSignalAnalysis(%1)").arg(i),
                                                QString::fromLatin1(captions[i]));
        app::place(option, 120, 240 + 555 * i, 1650, 315);
        option->setFont(QFont(QStringLiteral("Segoe UI"), 12));
    }
    opSignalAnalysis[0]->setChecked(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmPrint2::cmdOK_Click);
}

void frmPrint2::load() {
    app::ApplyLocaleFont(this);
    integerList_.clear();
    loadPrinter();
}

// Hiding the frame leaves the checked button as it is, so cmdOK_Click still finds a choice:
// Waveform, unless another was picked.
void frmPrint2::hidePlotChoice() { fraPlot->hide(); }

void frmPrint2::cmdOK_Click() {
    // Emptied first because the waveform branch assigns nothing and would otherwise leave the tags
    // of an earlier print.
    integerList_.clear();
    const SessionPrintout chosen = opSignalAnalysis[0]->isChecked()   ? SessionPrintout::Waveform
                                   : opSignalAnalysis[1]->isChecked() ? SessionPrintout::Overlay
                                                                      : SessionPrintout::Sequential;
    printRun(SessionPrintoutName(chosen), ReportFrame::Header::Session, [this, chosen](ReportFrame& frame) {
        if (chosen == SessionPrintout::Waveform) PrintSessionWaveforms(frame, readings_);
        else if (chosen == SessionPrintout::Overlay) integerList_ = PrintSessionOverlay(frame, readings_);
        else integerList_ = PrintSessionSequential(frame, readings_);
    });
}

}  // namespace reports
