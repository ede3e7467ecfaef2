#pragma once

#include "core/Prompts.h"
#include "instrument/CodedReplyExchange.h"

#include <QDialog>

class QLabel;
class QPushButton;

// Makes the instrument give a demonstration air puff over the main window's
// serial port, lent for the dialog's life.
class frmPuff : public QDialog {
    Q_OBJECT
public:
    static constexpr int ReplyTimeoutMs = 3000;

    frmPuff(app::Prompts& prompts, QWidget* owner = nullptr,
            instrument::CodedReplySettings settings = {ReplyTimeoutMs, 0.5f});
    ~frmPuff() override;

    void Initialize(instrument::SerialPort& comDataXfer) { comDataXfer_ = &comDataXfer; }

    static QString ReadyText();

    // Esc and the system's close request: the dialog has no close box and
    // "Close" is not a cancel button, so only "Close" (or a time-out) ends it.
    void reject() override {}
    void done(int result) override;  // unloading closes the lent port

private:
    void cmdDemo_Click();
    void closePort();

    app::Prompts& prompts_;
    instrument::CodedReplySettings settings_;
    instrument::SerialPort* comDataXfer_ = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* cmdDemo = nullptr;
    QPushButton* cmdClose = nullptr;
};
