#pragma once

#include "widgets/TagDialog.h"

class QPushButton;
namespace app { class FilteredLineEdit; }

namespace options {

// Asks for the doctor's and the practice's names when start-up finds one
// missing. OK (enabled while both hold more than blanks) writes both exactly as
// typed to "Settings.ini" [Practice Info]; Cancel writes nothing.
class frmPractice : public app::TagDialog {
    Q_OBJECT
public:
    // settingsPath: the "Settings.ini" the names are read from and written to.
    explicit frmPractice(const QString& settingsPath, QWidget* parent = nullptr);

private:
    void accept() override;
    void closeEvent(QCloseEvent* e) override;
    void txtName_Change();

    app::FilteredLineEdit* txtDoctorName = nullptr;
    app::FilteredLineEdit* txtPracticeName = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QString settingsPath_;
};

}  // namespace options
