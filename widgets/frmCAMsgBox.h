#pragma once

#include "widgets/MessageBoxWindow.h"

class QPushButton;

// The continue-or-abort box: a warning with Continue and Abort. The caller sets
// the caption and the message, shows it modally and reads tag(): "" for
// Continue (and for the close box), "abort" for Abort.
class frmCAMsgBox : public app::MessageBoxWindow {
    Q_OBJECT
public:
    // forms: where the box registers itself; prompts: its sound.
    frmCAMsgBox(app::FormRegistry& forms, app::Prompts& prompts, QWidget* parent = nullptr);
    QString tag() const { return tag_; }

private:
    void cmdContinue_Click();
    void cmdAbort_Click();
    void closeEvent(QCloseEvent* e) override;

    QPushButton* cmdContinue = nullptr;
    QPushButton* cmdAbort = nullptr;
    QString tag_;
};
