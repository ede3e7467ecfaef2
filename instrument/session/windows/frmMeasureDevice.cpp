// The device test and the forehead rest: opening the port, the instrument's
// status with its faults, and the head-rest reports that set the measure buttons.
#include "instrument/session/windows/frmMeasure.h"
#include "widgets/BoxAnswers.h"

#include "core/AppContext.h"
#include "core/Paths.h"
#include "core/Prompts.h"
#include "core/Waiting.h"
#include "instrument/DeviceCommands.h"
#include "instrument/DeviceFaults.h"
#include "instrument/ReplyCodes.h"
#include "instrument/SerialPort.h"
#include "input/FocusKeeper.h"
#include "widgets/StatusDisplay.h"
#include "widgets/WaitCursor.h"
#include "widgets/frmDSAMsgBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

void frmMeasure::InitializeComDataXfer(instrument::SerialPort& port) {
    comDataXfer = &port;
    link_ = std::make_unique<instrument::DeviceLinkProtocol>(port, timings_.link);
}

int frmMeasure::OpenRS232(bool open) {
    bDeviceReady = false;
    if (!comDataXfer) return instrument::SerialPort::InvalidPortNumber;
    if (!open) {
        comDataXfer->setPortOpen(false);
        return comDataXfer->error();
    }
    return comDataXfer->setPortOpen(true);
}

bool frmMeasure::CheckRS232() { return comDataXfer && comDataXfer->InBufferCount() >= 0; }

bool frmMeasure::portReady() {
    if (CheckRS232() && link_) return true;
    linkFault(QStringLiteral("ERROR: While accessing the serial port.\n\nPlease, check the serial port connection."));
    return false;
}

// Measuring goes out of use before the fault is told, and the idle poll with
// it: the poll would find the same fault while the message waits for its
// answer. The answer and a press of 1X can reach the program in one go (a
// machine hard at work hands on at once what was done meanwhile); 1X still in
// use would take the press as the message closes, before the session hears the
// answer, find the fault again and tell it a second time.
void frmMeasure::linkFault(const QString& text) {
    measuringOutOfUseForGood();
    const QPointer<frmMeasure> self(this);
    prompts_.message(text, app::MsgButtons::OK, app::MsgIcon::Critical);
    if (alive(self)) instrumentLost();
}

// The readings taken are sound, and each cost the patient a puff: a session
// that holds some stays open on them without the instrument, for Done to save
// or Cancel to drop as ever. Nothing talks to the port again, so the fault is
// told once. A session without readings has nothing to keep and closes.
void frmMeasure::instrumentLost() {
    if (session_.count() == 0) {
        unloadPanel();
        return;
    }
    if (comDataXfer && comDataXfer->PortOpen()) comDataXfer->setPortOpen(false);
    status_.HideStatusMessage();
    setStatusText(QString());
    EnableControls(true);
    bIdle = true;
    measuringOutOfUseForGood();
}

void frmMeasure::measuringOutOfUseForGood() {
    linkLost_ = true;
    tmrIdle->stop();
    for (QPushButton* b : {cmdOneMeasure, cmdMultiMeasure, cmdNCTMeasure, cmdCCTMeasure}) {
        b->setEnabled(false);
        app::FocusKeeper::outOfUseForGood(b);
    }
}

QString frmMeasure::NotRespondingText() {
    return QStringLiteral(
        "ERROR: Veltrano not responding.\r\n\r\nMake sure the Veltrano is:\r\n1. Powered on.\r\n2. The serial port is "
        "properly configured and connected to the computer. Go to Options then tab 'Setup COM Port' to make a port "
        "selection.");
}

void frmMeasure::notResponding() {
    prompts_.message(NotRespondingText(), app::MsgButtons::OK, app::MsgIcon::Critical);
}

void frmMeasure::Initialize() {
    const QPointer<frmMeasure> self(this);
    EnableControls(false);
    app::WaitCursor busy;
    bIdle = false;
    setStatusText(QStringLiteral("Testing device..."));
    status_.ShowStatusMessage(QStringLiteral("Waiting for instrument response. Please wait..."));
    const bool alive = link_ && link_->SendAndExpect(instrument::commands::AliveTest, {"?", "code"});
    if (!this->alive(self)) return;
    if (!alive) {
        status_.HideStatusMessage();
        notResponding();
        bIdle = true;
        setStatusText(QString());
        unloadPanel();
        return;
    }
    setStatusText(QStringLiteral("Initializing..."));
    if (!deviceStatus() || !this->alive(self)) return;
    applyInitialHeadrest();
}

// "status": true when the test goes on to the head rest.
bool frmMeasure::deviceStatus() {
    const QPointer<frmMeasure> self(this);
    link_->SendCommand(instrument::commands::Status);
    const QByteArray reply = link_->ReadReply();
    if (!alive(self)) return false;
    if (reply.isEmpty()) {
        // Silence is no fault list: the instrument does not answer.
        status_.HideStatusMessage();
        notResponding();
        bIdle = true;
        setStatusText(QString());
        unloadPanel();
        return false;
    }
    const instrument::DeviceStatusList status = instrument::DeviceStatusList::fromReply(reply);
    if (status.fit()) return true;
    QString prompt = instrument::GetDeviceErrorText(status.statusCode) + QLatin1Char('\n');
    bTonometerFault = bPachyFault = false;
    for (int n : status.faults) {
        if (n == 0) {
        } else if (instrument::isPachymeterFault(n)) {
            bPachyFault = true;
        } else {
            bTonometerFault = true;
        }
        if (!(context_.bNoPachymeter && (n == 16 || n == 20)))
            prompt += instrument::GetDeviceErrorText(n) + QLatin1Char('\n');
    }
    setStatusText(QString());
    status_.HideStatusMessage();
    if (bTonometerFault == bPachyFault) {
        prompts_.message(prompt, app::MsgButtons::OK, app::MsgIcon::Critical);
        bIdle = true;
        unloadPanel();
        return false;
    }
    if (bTonometerFault) {
        prompts_.message(QStringLiteral("Tonometer inoperable.\n\n") + prompt, app::MsgButtons::OK,
                         app::MsgIcon::Critical);
        if (context_.bNoPachymeter) {
            bIdle = true;
            unloadPanel();
            return false;
        }
        return alive(self);
    }
    if (!bIgnorePachyErrors) {
        frmDSAMsgBox box(forms_, prompts_, this);
        box.setWindowTitle(app::ApplicationTitle);
        box.setMessage(prompt);
        box.setSettingsFileName(app::JoinPath(context_.SharedDataFolder, QStringLiteral("Settings.ini")));
        box.setSectionName(QStringLiteral("Device"));
        box.setKeyName(QStringLiteral("IgnorePachyErrors"));
        app::RunToAnswer(box);
    }
    return alive(self);
}

void frmMeasure::applyInitialHeadrest() {
    const QPointer<frmMeasure> self(this);
    link_->SendCommand(instrument::commands::Headrest);
    QByteArray reply = link_->ReadReply();
    if (!alive(self)) return;
    HeadrestCode = instrument::ParseReplyCodes(reply, false);
    EnableControls(true);
    const instrument::HeadrestPosition at = instrument::headrestFromReply(HeadrestCode);
    if (at == instrument::HeadrestPosition::Left || at == instrument::HeadrestPosition::Right) {
        lblHeadRestStatus->setText(at == instrument::HeadrestPosition::Left ? QStringLiteral("LEFT EYE")
                                                                             : QStringLiteral("RIGHT EYE"));
        cmdOneMeasure->setEnabled(!bTonometerFault);
        cmdMultiMeasure->setEnabled(MeasuresPerEye >= 2 && !bTonometerFault);
    } else if (at == instrument::HeadrestPosition::Center) {
        cmdOneMeasure->setEnabled(false);
        cmdMultiMeasure->setEnabled(false);
    }
    cmdCCTMeasure->setEnabled(!bPachyFault);
    cmdDone->setEnabled(SessionCounter > 1);
    followDone();
    startIdle();
    bDeviceReady = true;
    setStatusText(QStringLiteral("Ready to take a new measure..."));
    status_.HideStatusMessage();
}

// Every start of the idle poll comes here: once the instrument is lost it stays stopped.
void frmMeasure::startIdle() {
    bIdle = true;
    if (!linkLost_) tmrIdle->start();
}

void frmMeasure::tmrIdle_Timer() {
    const int waiting = comDataXfer ? comDataXfer->InBufferCount() : -1;
    if (waiting == 0) return;
    tmrIdle->stop();
    if (waiting < 0) {
        linkFault(QStringLiteral("Error while accessing the serial port.\n\nPlease check the serial port connection."));
        return;
    }
    const QPointer<frmMeasure> self(this);
    ReadHeadrestStatus();
    if (alive(self) && bIdle) startIdle();
}

void frmMeasure::ReadHeadrestStatus() {
    const QPointer<frmMeasure> self(this);
    const OutOfUseSpan outOfUse(*this);
    setEnabled(false);
    QByteArray text;
    QElapsedTimer clock;
    clock.start();
    // The report has no end of its own; it is given up after the reply time-out.
    bool complete = false;
    while (!complete && clock.elapsed() < timings_.link.replyTimeOutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, timings_.link.pollMs);
        if (!alive(self)) return;
        while (comDataXfer && comDataXfer->InBufferCount() > 0) {
            text += comDataXfer->Input();
            app::WaitSeconds(timings_.headrestPauseSeconds);
            if (!alive(self)) return;
        }
        complete = text.toLower().contains("code") || text.contains('?');
    }
    setEnabled(true);
    if (!complete) return;
    applyHeadrestReport(instrument::ParseReplyCodes(text, true));
}

void frmMeasure::applyHeadrestReport(int code) {
    HeadrestCode = code;
    const instrument::HeadrestPosition at = instrument::headrestFromReport(code);
    if (at == instrument::HeadrestPosition::Unknown) return;
    if (at == instrument::HeadrestPosition::Center) {
        lblHeadRestStatus->setText(QStringLiteral("CENTER"));
        cmdOneMeasure->setEnabled(false);
        cmdMultiMeasure->setEnabled(false);
        setStatusText(QStringLiteral("Move Forehead Rest fully LEFT or RIGHT."));
        return;
    }
    const bool left = at == instrument::HeadrestPosition::Left;
    const int count = left ? LeftCount : RightCount;
    const int other = left ? RightCount : LeftCount;
    lblHeadRestStatus->setText(left ? QStringLiteral("LEFT EYE") : QStringLiteral("RIGHT EYE"));
    if (count < MeasuresPerEye) {
        cmdOneMeasure->setEnabled(true);
        cmdMultiMeasure->setEnabled(count == 0 && MeasuresPerEye > 1);
        setStatusText(QString());
        return;
    }
    cmdOneMeasure->setEnabled(false);
    cmdMultiMeasure->setEnabled(false);
    setStatusText(other < MeasuresPerEye
                      ? QStringLiteral("You have reached the maximum number of measurements for the %1 eye.")
                            .arg(left ? QStringLiteral("LEFT") : QStringLiteral("RIGHT"))
                      : QStringLiteral("You have reached the maximum number of measurements for BOTH eyes."));
}
