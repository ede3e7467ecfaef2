#pragma once

#include "widgets/TagDialog.h"

class QPlainTextEdit;
class QPushButton;
namespace db { class Database; }

// The note of one stored measure. The opener sets MeasureID, shows the dialog
// and lets it go; OK stores a non-empty note, an empty box keeps the stored one.
// tag(): "" after OK, "cancel" after Cancel, "abort" when closed otherwise.
class frmNotes2 : public app::TagDialog {
    Q_OBJECT
public:
    explicit frmNotes2(db::Database& db, QWidget* parent = nullptr);
    void setMeasureID(int measureId);
    int MeasureID() const { return measureId_; }
    QString notes() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void cmdOK_Click();

    db::Database& db_;
    int measureId_ = 0;
    QPlainTextEdit* txtNotes = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
