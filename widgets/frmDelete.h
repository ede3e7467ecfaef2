#pragma once

#include "widgets/TagDialog.h"

class QRadioButton;
class QPushButton;

// Asks how a race is to be deleted: the category only (its patients go to a
// race picked next) or with its contents. tag(): "" for OK, "cancel" for
// Cancel or Esc, "abort" for the close box.
class frmDelete : public app::TagDialog {
    Q_OBJECT
public:
    explicit frmDelete(QWidget* parent = nullptr);
    bool categoryOnly() const;

private:
    QRadioButton* opcDelCatOnly = nullptr;
    QRadioButton* opcDelCatCont = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
