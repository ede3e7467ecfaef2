/*
 * Lets the user fill in two names and keeps OK in step with them. The constructor builds the
 * controls, joins their signals and only then loads the stored names; each later edit goes through
 * txtName_Change, which enables or disables cmdOK. accept takes that enabled state as its one test
 * before writing.
 */
#include "options/windows/frmPractice.h"

#include "options/OptionsSettings.h"
#include "widgets/FilteredLineEdit.h"
#include "widgets/LocaleFont.h"
#include "widgets/OnScreenKeyboard.h"
#include "widgets/WindowLayout.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

using app::makeControl;
using app::place;

namespace options {


frmPractice::frmPractice(const QString& settingsPath, QWidget* parent)
    : TagDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), settingsPath_(settingsPath) {
    setObjectName("frmPractice");
    setWindowTitle(QStringLiteral("Practice Info"));
    app::setFixedSizeTwips(this, 7200, 2220);
    auto* lblDoctor = new QLabel(QStringLiteral("Doctor's Name:"), this);
    place(lblDoctor, 120, 120, 3000, 255);
    txtDoctorName = makeControl<app::FilteredLineEdit>(this, "txtDoctorName");
    place(txtDoctorName, 120, 375, 6960, 315);
    auto* lblPractice = new QLabel(QStringLiteral("Practice Name:"), this);
    place(lblPractice, 120, 810, 3000, 255);
    txtPracticeName = makeControl<app::FilteredLineEdit>(this, "txtPracticeName");
    place(txtPracticeName, 120, 1065, 6960, 315);
    cmdOK = makeControl<QPushButton>(this, "cmdOK", QStringLiteral("OK"));
    place(cmdOK, 4440, 1560, 1215, 435);
    cmdCancel = makeControl<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"));
    place(cmdCancel, 5865, 1560, 1215, 435);
    // No default button: Enter does not press OK.
    for (QPushButton* b : {cmdOK, cmdCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    for (app::FilteredLineEdit* box : {txtDoctorName, txtPracticeName}) {
        // Set before the stored names are loaded, so the limit holds for them too: a stored name
        // of 120 characters is shown as its first 100.
        box->setMaxLength(100);
        box->setCharacterFilter(AcceptedInName);
        connect(box, &QLineEdit::textChanged, this, &frmPractice::txtName_Change);
        connect(box, &app::FilteredLineEdit::released, this, [box] { app::OpenOnScreenKeyboard(box); });
    }
    connect(cmdOK, &QPushButton::clicked, this, &frmPractice::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPractice::reject);
    app::ApplyLocaleFont(this);
    const PracticeNames names = ReadPracticeNames(settingsPath_);
    txtDoctorName->setText(names.doctorName);
    txtPracticeName->setText(names.practiceName);
    // setText emits no textChanged when the text stays as it was. With both stored names empty
    // nothing has run the check yet, and cmdOK would still be enabled.
    txtName_Change();
}

void frmPractice::txtName_Change() { cmdOK->setEnabled(NamesComplete(txtDoctorName->text(), txtPracticeName->text())); }

void frmPractice::accept() {
    // accept can also be called without the button, so the state is tested here again.
    if (!cmdOK->isEnabled()) return;
    WritePracticeNames(settingsPath_, {txtDoctorName->text(), txtPracticeName->text()});
    TagDialog::accept();
}

// No close box.
void frmPractice::closeEvent(QCloseEvent* e) {
    // Spontaneous events come from the window system, as with Alt+F4; a close() made by the
    // program goes through.
    if (e->spontaneous()) e->ignore();
    else TagDialog::closeEvent(e);
}

}  // namespace options
