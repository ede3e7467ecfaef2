/*
 * Builds a one-line prompt box and keeps its OK button in step with the text. Typed and pasted
 * characters go through accepts, the filter handed to the edit field, and each text change goes to
 * txtEdit_Change, which enables or disables cmdOK. The state of that button is also what canAccept
 * reports to the base dialog, so no second flag has to agree with it.
 */
#include "widgets/frmInput.h"

#include "core/FormRegistry.h"
#include "core/TextRoutines.h"
#include "widgets/DrawingUtils.h"
#include "widgets/FilteredLineEdit.h"
#include "widgets/OnScreenKeyboard.h"
#include "widgets/LocaleFont.h"
#include "widgets/WindowLayout.h"

#include <QLabel>
#include <QPushButton>

using app::makeControl;
using app::place;

frmInput::frmInput(app::FormRegistry& forms, QWidget* parent)
    : TagDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmInput");
    app::setFixedSizeTwips(this, 5310, 1515);
    lblPrompt = makeControl<QLabel>(this, "lblPrompt");
    place(lblPrompt, 120, 120, 5070, 195);
    lblPrompt->setTextFormat(Qt::PlainText);
    txtEdit = makeControl<app::FilteredLineEdit>(this, "txtEdit");
    place(txtEdit, 120, 360, 5070, 315);
    txtEdit->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    // The lambda reads the flags at each call, so a setter called after construction still takes
    // effect.
    txtEdit->setCharacterFilter([this](QChar c) { return accepts(c); });
    cmdOK = app::makeButton(this, "cmdOK", QStringLiteral("OK"), {1470, 795, 1800, 600}, this,
                            &frmInput::accept);
    cmdOK->setDefault(true);
    // Matches the start state, empty text with blanks not allowed; textChanged has not fired yet
    // to set it.
    cmdOK->setEnabled(false);
    cmdCancel = app::makeButton(this, "cmdCancel", QStringLiteral("Cancel"), {3390, 795, 1800, 600},
                                this, &frmInput::reject);
    cmdCancel->setAutoDefault(false);

    connect(txtEdit, &QLineEdit::textChanged, this, &frmInput::txtEdit_Change);
    connect(txtEdit, &app::FilteredLineEdit::released, this,
            [this] { app::OpenOnScreenKeyboard(txtEdit); });
    app::ApplyLocaleFont(this);
    // In the middle of the screen, not over the window that asked: the box is
    // then always found in the same place.
    app::CentreOnScreen(this);
    forms.add(this);
}

bool frmInput::accepts(QChar c) const {
    // Only the digits 0 to 9: digits of other scripts are no number to the callers.
    if (allowNumeric_) return c >= u'0' && c <= u'9';
    // Reached only without allowNumeric_, which wins when both flags are set.
    if (filterComma_) return c != '"' && c != '\'' && c != ',' && c != ';';
    return true;
}

void frmInput::setAllowBlank(bool on) {
    allowBlank_ = on;
    cmdOK->setEnabled(on);
}

void frmInput::setPrompt(const QString& prompt) { lblPrompt->setText(prompt); }

void frmInput::setText(const QString& text) { txtEdit->setText(text); }

QString frmInput::text() const { return txtEdit->text(); }

// Zero or a negative length means no special limit: 0 gives 32767, QLineEdit's own default.
void frmInput::setMaxLength(int length) { txtEdit->setMaxLength(length > 0 ? length : 32767); }

void frmInput::txtEdit_Change() {
    // Three spaces alone leave OK disabled unless allowBlank_ is set.
    cmdOK->setEnabled(!app::TrimBlanks(txtEdit->text()).isEmpty() || allowBlank_);
}

bool frmInput::canAccept() const { return cmdOK->isEnabled(); }
