/*
 * Adds Continue and Abort to the shared message window and records the answer in tag_ for the
 * caller to read after the wait. Each way out sets the tag before the window goes away.
 */
#include "widgets/frmCAMsgBox.h"

#include "widgets/WindowLayout.h"
#include "resources/MessagePictures.h"

#include <QCloseEvent>
#include <QPushButton>

using app::makeControl;
using app::place;

frmCAMsgBox::frmCAMsgBox(app::FormRegistry& forms, app::Prompts& prompts, QWidget* parent)
    : MessageBoxWindow("frmCAMsgBox", 5175, 2295, resources::WarningPicture(),
                       QRect(120, 120, 465, 420), forms, prompts, parent) {
    cmdContinue = app::makeButton(this, "cmdContinue", QStringLiteral("Continue"),
                                  {1315, 1575, 1800, 600}, this, &frmCAMsgBox::cmdContinue_Click);
    cmdAbort = app::makeButton(this, "cmdAbort", QStringLiteral("Abort"), {3235, 1575, 1800, 600},
                               this, &frmCAMsgBox::cmdAbort_Click);
}

void frmCAMsgBox::cmdContinue_Click() {
    tag_.clear();
    hide();
}

void frmCAMsgBox::cmdAbort_Click() {
    tag_ = QStringLiteral("abort");
    // Hidden rather than closed: close() would run closeEvent(), which clears the tag, and Abort
    // would then read as Continue.
    hide();
}

void frmCAMsgBox::closeEvent(QCloseEvent* e) {
    // The close box counts as Continue: the caller finds an empty tag.
    tag_.clear();
    e->accept();
}
