#pragma once

#include "widgets/TagDialog.h"

class QPlainTextEdit;
class QPushButton;
namespace app { class Prompts; }
namespace db { class Database; }

// The note of one stored measure. The opener sets MeasureID, shows the dialog
// when the note could be read, and lets it go; OK stores a non-empty note, an
// empty box keeps the stored one, and a note that cannot be stored is told and
// stays in the open dialog.
// tag(): "" after OK, "cancel" after Cancel, "abort" when closed otherwise.
class frmNotes2 : public app::TagDialog {
    Q_OBJECT
public:
    frmNotes2(db::Database& db, app::Prompts& prompts, QWidget* parent = nullptr);
    // False when the stored note could not be read (told; the box stays empty).
    bool setMeasureID(int measureId);
    int MeasureID() const { return measureId_; }
    QString notes() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void cmdOK_Click();

    db::Database& db_;
    app::Prompts& prompts_;
    int measureId_ = 0;
    QPlainTextEdit* txtNotes = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
