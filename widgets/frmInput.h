#pragma once

#include "widgets/TagDialog.h"

class QLabel;
class QPushButton;
namespace app { class FilteredLineEdit; class FormRegistry; }

// The input box: a prompt, one text box, OK and Cancel. OK needs a non-blank
// text unless AllowBlank is set; AllowNumeric lets only digits in, FilterComma
// keeps out the quote, apostrophe, comma and semicolon (both hold for typed and
// pasted text). The caller reads tag(): "" for OK, "cancel" for Cancel or Esc,
// "abort" when the window was closed otherwise.
class frmInput : public app::TagDialog {
    Q_OBJECT
public:
    // forms: where the box registers itself while it is loaded.
    explicit frmInput(app::FormRegistry& forms, QWidget* parent = nullptr);

    void setAllowNumeric(bool on) { allowNumeric_ = on; }
    void setAllowBlank(bool on);
    void setFilterComma(bool on) { filterComma_ = on; }
    void setPrompt(const QString& prompt);
    void setText(const QString& text);
    QString text() const;
    void setMaxLength(int length);

private:
    bool canAccept() const override;  // OK, and Enter, only while OK is enabled
    bool accepts(QChar c) const;
    void txtEdit_Change();

    QLabel* lblPrompt = nullptr;
    app::FilteredLineEdit* txtEdit = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    bool allowNumeric_ = false;
    bool allowBlank_ = false;
    bool filterComma_ = false;
};
