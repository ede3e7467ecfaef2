#pragma once

#include "core/Prompts.h"
#include "instrument/CodedReplyExchange.h"

#include <QDialog>
#include <QRect>

class QPushButton;

// The cleaning dialog: a borderless picture of the cleaning steps with three
// buttons that drive the instrument over the caller's serial port, lent for the
// dialog's life. "Cleaning Position" moves the instrument to its cleaning
// position, "Puff" gives a puff, "Done" brings it home and closes the dialog.
class frmCleanMessage : public QDialog {
    Q_OBJECT
public:
    frmCleanMessage(app::Prompts& prompts, QWidget* owner = nullptr,
                    instrument::CodedReplySettings settings = {});
    ~frmCleanMessage() override;

    void Initialize(instrument::SerialPort& comDataXfer) { comDataXfer_ = &comDataXfer; }

    // Where the dialog goes over its owner, in twips: centred across the
    // owner's inner width, and 180 twips above the middle of its inner height.
    static QPoint Placement(const QRect& ownerOuterTwips, const QSize& ownerInnerTwips, const QSize& dialogTwips);

    bool InCleaningPosition() const { return bInCleaningPosition_; }

    void reject() override;  // Esc presses "Done"

private:
    void cmdCleaningPosition_Click();
    void cmdPuff_Click();
    void cmdDone_Click();
    instrument::ExchangeOutcome exchange(const char* command, int awaitedCode);
    void failAndUnload(const QString& text);
    void unloadDialog();
    void closePort();
    void paintEvent(QPaintEvent* e) override;

    app::Prompts& prompts_;
    instrument::CodedReplySettings settings_;
    instrument::SerialPort* comDataXfer_ = nullptr;
    bool bInCleaningPosition_ = false;
    QPushButton* cmdCleaningPosition = nullptr;
    QPushButton* cmdPuff = nullptr;
    QPushButton* cmdDone = nullptr;
};
