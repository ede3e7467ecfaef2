#include "instrument/session/windows/frmPuff.h"

#include "instrument/DeviceCommands.h"
#include "instrument/ReplyCodes.h"
#include "instrument/session/windows/frmMeasure.h"
#include "input/FocusKeeper.h"
#include "widgets/LocaleFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

frmPuff::frmPuff(app::Prompts& prompts, QWidget* owner, instrument::CodedReplySettings settings)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), prompts_(prompts),
      settings_(settings) {
    setObjectName("frmPuff");
    setWindowTitle(QStringLiteral("Demo Puff"));
    setModal(true);
    lblStatus = new QLabel(ReadyText(), this);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setWordWrap(true);
    cmdDemo = new QPushButton(QStringLiteral("Demo"), this);
    cmdDemo->setObjectName("cmdDemo");
    cmdDemo->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName("cmdClose");
    cmdClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdDemo);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus);
    layout->addLayout(buttons);
    connect(cmdDemo, &QPushButton::clicked, this, &frmPuff::cmdDemo_Click);
    connect(cmdClose, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    app::ApplyLocaleFont(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // While a puff runs both buttons are out of use, and taking a control out
    // of use gives the keys to nothing: they come back to their control once
    // it is in use again.
    app::FocusKeeper::install(this);
}

frmPuff::~frmPuff() { closePort(); }

QString frmPuff::ReadyText() {
    return QStringLiteral("Click the demo button to initiate a demonstration air-puff.");
}

void frmPuff::done(int result) {
    closePort();
    QDialog::done(result);
}

void frmPuff::cmdDemo_Click() {
    const QPointer<frmPuff> self(this);
    lblStatus->setText(QStringLiteral("Sending command..."));
    // The keys are where the person put them, or where the dialog gave them
    // as it opened: there they come back after the puff.
    app::FocusKeeper::outOfUseForAWhile({cmdDemo, cmdClose});
    const instrument::ExchangeOutcome outcome =
        comDataXfer_ ? instrument::RunCodedReplyExchange(*comDataXfer_, instrument::commands::DemoPuff,
                                                         instrument::PuffDone, settings_)
                     : instrument::ExchangeOutcome::PortError;
    if (!self) return;
    const bool confirmed = outcome == instrument::ExchangeOutcome::Confirmed;
    if (confirmed) lblStatus->setText(ReadyText());
    cmdDemo->setEnabled(confirmed);
    cmdClose->setEnabled(true);
    closePort();
    if (confirmed) return;
    prompts_.message(frmMeasure::NotRespondingText(), app::MsgButtons::OK, app::MsgIcon::Critical);
    QDialog::reject();
}

void frmPuff::closePort() {
    if (comDataXfer_ && comDataXfer_->PortOpen()) comDataXfer_->setPortOpen(false);
}
