#pragma once

#include "widgets/MessageBoxWindow.h"

class QCheckBox;
class QPushButton;

// An error message with a "Don't show this message again" check box. Each click
// on the box writes "1" (ticked) or "0" into the settings file, section and key
// the caller gives; the box never reads the key. OK and the close box unload it.
class frmDSAMsgBox : public app::MessageBoxWindow {
    Q_OBJECT
public:
    // forms: where the box registers itself; prompts: its sound.
    frmDSAMsgBox(app::FormRegistry& forms, app::Prompts& prompts, QWidget* parent = nullptr);
    void setSettingsFileName(const QString& path) { settingsFileName_ = path; }
    void setSectionName(const QString& section) { sectionName_ = section; }
    void setKeyName(const QString& key) { keyName_ = key; }

private:
    void chkDSA_Click();
    void cmdOK_Click();

    QCheckBox* chkDSA = nullptr;
    QPushButton* cmdOK = nullptr;
    QString settingsFileName_;
    QString sectionName_;
    QString keyName_;
};
