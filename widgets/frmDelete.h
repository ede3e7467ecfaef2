#pragma once

#include "widgets/TagDialog.h"

class QLabel;
class QPushButton;
class QRadioButton;
namespace app { class Prompts; }

// How a race is to be deleted: its patients moved to a race picked next
// ("Delete category only") or to "(Unknown)" ("Delete category and contents").
// tag(): "" after OK, "cancel" after Cancel, "abort" from the close box.
class frmDelete : public app::TagDialog {
    Q_OBJECT
public:
    explicit frmDelete(app::Prompts& prompts, QWidget* parent = nullptr);
    bool deleteCategoryOnly() const;

protected:
    bool event(QEvent* e) override;

private:
    app::Prompts& prompts_;
    QWidget* picTop = nullptr;
    QLabel* imgMsg = nullptr;
    QLabel* lblTitle = nullptr;
    QRadioButton* opcDelCatOnly = nullptr;
    QRadioButton* opcDelCatCont = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
