/*
 * Paints the cleaning steps and runs the instrument commands behind the three buttons. A click
 * sends its command through exchange() and waits for the matching reply code; success closes the
 * port until the next click, while a failure is reported and ends the dialog. bInCleaningPosition_
 * links the clicks: once it is set, Done sends the instrument home before the dialog goes.
 * Initialize() must come before the first command, and the port it lends must outlive the dialog,
 * whose destructor still uses it.
 */
#include "instrument/session/windows/frmCleanMessage.h"

#include "core/Twips.h"
#include "instrument/DeviceCommands.h"
#include "instrument/ReplyCodes.h"
#include "instrument/session/windows/frmMeasure.h"
#include "input/FocusKeeper.h"
#include "widgets/LocaleFont.h"
#include "widgets/WaitCursor.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A twip is 1/1440 inch, so the dialog measures 6 2/3 by 5 inches.
constexpr int DialogWidthTwips = 9600;
constexpr int DialogHeightTwips = 7200;

QString serialErrorText() {
    return QStringLiteral("Error while accessing the serial port.\n\nPlease check the serial port connection.");
}

// The cleaning steps, drawn as the dialog's background above the buttons.
const char* const InstructionLines[] = {
    "Cleaning the Veltrano",
    "",
    "1. Air tube: press \"Cleaning Position\". Pass a pipe cleaner through the air tube,",
    "   then press \"Puff\" a few times to blow out what was loosened. Repeat with a fresh",
    "   pipe cleaner until it comes out clean.",
    "2. Windows: clean the positioning window and the applanation window with a cotton",
    "   swab moistened with water; wipe gently and let them dry.",
    "",
    "Caution: never push a pipe cleaner further than it goes freely, and never puff while",
    "anything is in the air tube. Use no solvents and do not soak the swab.",
    "",
    "Press \"Done\" to return the instrument to its home position.",
};

int roundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

frmCleanMessage::frmCleanMessage(app::Prompts& prompts, QWidget* owner, instrument::CodedReplySettings settings)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), prompts_(prompts), settings_(settings) {
    setObjectName("frmCleanMessage");
    setModal(true);
    setFixedSize(app::TwipsToPixels(DialogWidthTwips), app::TwipsToPixels(DialogHeightTwips));
    cmdCleaningPosition = new QPushButton(QStringLiteral("Cleaning Position"), this);
    cmdCleaningPosition->setObjectName("cmdCleaningPosition");
    cmdPuff = new QPushButton(QStringLiteral("Puff"), this);
    cmdPuff->setObjectName("cmdPuff");
    cmdDone = new QPushButton(QStringLiteral("Done"), this);
    cmdDone->setObjectName("cmdDone");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {cmdCleaningPosition, cmdPuff, cmdDone}) {
        // Push buttons in a QDialog are auto-default, so Enter could otherwise move the instrument
        // or give a puff.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    // The stretch pushes the buttons to the bottom edge and leaves the area above them free for
    // the painted text.
    layout->addStretch(1);
    layout->addLayout(buttons);
    connect(cmdCleaningPosition, &QPushButton::clicked, this, &frmCleanMessage::cmdCleaningPosition_Click);
    connect(cmdPuff, &QPushButton::clicked, this, &frmCleanMessage::cmdPuff_Click);
    connect(cmdDone, &QPushButton::clicked, this, &frmCleanMessage::cmdDone_Click);
    app::ApplyLocaleFont(this);
    app::FocusKeeper::install(this);
    if (owner) {
        const QWidget* top = owner->window();
        const QRect outer = top->frameGeometry();
        const QPoint at = Placement(
            QRect(app::PixelsToTwips(outer.x()), app::PixelsToTwips(outer.y()), app::PixelsToTwips(outer.width()),
                  app::PixelsToTwips(outer.height())),
            QSize(app::PixelsToTwips(top->width()), app::PixelsToTwips(top->height())),
            QSize(DialogWidthTwips, DialogHeightTwips));
        move(app::TwipsToPixels(at.x()), app::TwipsToPixels(at.y()));
    }
}

frmCleanMessage::~frmCleanMessage() { closePort(); }

QPoint frmCleanMessage::Placement(const QRect& ownerOuterTwips, const QSize& ownerInnerTwips,
                                  const QSize& dialogTwips) {
    // With an owner at (1000, 500), outer height 10500, inner size 15000 x 10000 and a dialog of
    // 9600 x 7200, across is 2700 and down is 1400, which gives x = 3700 and y = 500 + 500 - 180 +
    // 1400 = 2220. An owner smaller than the dialog gives negative offsets, and the dialog then
    // overhangs it.
    const int across = roundHalfEven(ownerInnerTwips.width() - dialogTwips.width()) / 2;
    const int down = roundHalfEven(ownerInnerTwips.height() - dialogTwips.height()) / 2;
    return {ownerOuterTwips.x() + across,
            ownerOuterTwips.y() + (ownerOuterTwips.height() - ownerInnerTwips.height()) - 180 + down};
}

void frmCleanMessage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 255, 240));
    painter.setPen(QColor(0, 0, 96));
    // A one-pixel outline extends one pixel past the rectangle's size, so without the -1 the right
    // and bottom edges would fall outside the dialog.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const int lineHeight = fontMetrics().height() + 2;
    // The y passed to drawText is the baseline. With a line height of 18 the lines sit at 36, 54,
    // 72 and so on; an empty entry draws nothing but still moves y down.
    int y = lineHeight * 2;
    for (const char* line : InstructionLines) {
        painter.drawText(lineHeight, y, QString::fromUtf8(line));
        y += lineHeight;
    }
}

instrument::ExchangeOutcome frmCleanMessage::exchange(const char* command, int awaitedCode) {
    // Without a lent port this counts as a port error, so the click ends in a message and not in a
    // null access.
    if (!comDataXfer_) return instrument::ExchangeOutcome::PortError;
    return instrument::RunCodedReplyExchange(*comDataXfer_, command, awaitedCode, settings_);
}

void frmCleanMessage::cmdCleaningPosition_Click() {
    // The dialog may be destroyed while the exchange waits; no member may be touched until self
    // has been checked. The inner block ends the wait cursor before any message box opens.
    const QPointer<frmCleanMessage> self(this);
    instrument::ExchangeOutcome outcome;
    {
        app::WaitCursor busy;
        app::FocusKeeper::outOfUseForAWhile({cmdCleaningPosition, cmdPuff, cmdDone});
        outcome = exchange(instrument::commands::CleaningPosition, instrument::CleaningPositionReached);
    }
    if (!self) return;
    if (outcome == instrument::ExchangeOutcome::TimedOut) return failAndUnload(frmMeasure::NotRespondingText());
    if (outcome == instrument::ExchangeOutcome::PortError) return failAndUnload(serialErrorText());
    // From here on Done has to send the home command. Cleaning Position is not enabled again here,
    // and cmdPuff_Click keeps whatever state it finds.
    bInCleaningPosition_ = true;
    cmdPuff->setEnabled(true);
    cmdDone->setEnabled(true);
    closePort();
}

void frmCleanMessage::cmdPuff_Click() {
    const QPointer<frmCleanMessage> self(this);
    // Both states are read before the buttons go out of use, so a puff before the cleaning
    // position leaves Cleaning Position available and a puff after it does not bring it back.
    const bool positionWasEnabled = cmdCleaningPosition->isEnabled();
    const bool doneWasEnabled = cmdDone->isEnabled();
    instrument::ExchangeOutcome outcome;
    {
        app::WaitCursor busy;
        app::FocusKeeper::outOfUseForAWhile({cmdCleaningPosition, cmdPuff, cmdDone});
        outcome = exchange(instrument::commands::DemoPuff, instrument::PuffDone);
    }
    if (!self) return;
    if (outcome != instrument::ExchangeOutcome::Confirmed) return failAndUnload(frmMeasure::NotRespondingText());
    cmdPuff->setEnabled(true);
    cmdCleaningPosition->setEnabled(positionWasEnabled);
    cmdDone->setEnabled(doneWasEnabled);
    closePort();
}

void frmCleanMessage::cmdDone_Click() {
    // Esc arrives here through reject() without passing the button, so a disabled Done has to be
    // honoured here as well.
    if (!cmdDone->isEnabled()) return;
    // The instrument was not sent to its cleaning position, so there is nothing to bring home and
    // no command is sent.
    if (!bInCleaningPosition_) return unloadDialog();
    const QPointer<frmCleanMessage> self(this);
    instrument::ExchangeOutcome outcome;
    {
        app::WaitCursor busy;
        app::FocusKeeper::outOfUseForAWhile({cmdPuff, cmdDone});
        outcome = exchange(instrument::commands::HomePosition, instrument::HomePositionReached);
    }
    if (!self) return;
    if (outcome == instrument::ExchangeOutcome::PortError) return failAndUnload(frmMeasure::NotRespondingText());
    unloadDialog();  // at home, or silent: either way the dialog goes
}

void frmCleanMessage::reject() { cmdDone_Click(); }

void frmCleanMessage::failAndUnload(const QString& text) {
    prompts_.message(text, app::MsgButtons::OK, app::MsgIcon::Critical);
    unloadDialog();
}

void frmCleanMessage::unloadDialog() {
    closePort();
    // The base version is named on purpose: this class's own reject() runs cmdDone_Click, which
    // would start over instead of closing.
    QDialog::reject();
}

void frmCleanMessage::closePort() {
    if (comDataXfer_ && comDataXfer_->PortOpen()) comDataXfer_->setPortOpen(false);
}
