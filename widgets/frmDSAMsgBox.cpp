/*
 * Adds a check box and an OK button to the shared message window. The tick is stored at the moment
 * of the click and does not wait for OK, so the caller must set the file, section and key before
 * showing the box.
 */
#include "widgets/frmDSAMsgBox.h"

#include "core/IniFile.h"
#include "widgets/WindowLayout.h"
#include "resources/MessagePictures.h"

#include <QCheckBox>
#include <QPushButton>

using app::makeControl;
using app::place;

frmDSAMsgBox::frmDSAMsgBox(app::FormRegistry& forms, app::Prompts& prompts, QWidget* parent)
    : MessageBoxWindow("frmDSAMsgBox", 4800, 2295, resources::ErrorPicture(),
                       QRect(120, 120, 480, 480), forms, prompts, parent) {
    chkDSA = makeControl<QCheckBox>(this, "chkDSA", QStringLiteral("Don't show this message again"));
    place(chkDSA, 60, 1725, 2760, 300);
    cmdOK = app::makeButton(this, "cmdOK", QStringLiteral("OK"), {2880, 1575, 1800, 600}, this,
                            &frmDSAMsgBox::cmdOK_Click);
    // clicked, unlike toggled, comes only from the user's action, so a setChecked() in code would
    // write nothing.
    connect(chkDSA, &QCheckBox::clicked, this, &frmDSAMsgBox::chkDSA_Click);
}

void frmDSAMsgBox::chkDSA_Click() {
    app::IniFile ini;
    ini.setPath(settingsFileName_);
    ini.setSection(sectionName_);
    ini.setKey(keyName_);
    ini.setValue(chkDSA->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmDSAMsgBox::cmdOK_Click() { close(); }
