#pragma once

#include <QCloseEvent>
#include <QDialog>

namespace app {

// A modal dialog that answers in tag(): "" when confirmed (OK, Open), "cancel"
// from Cancel or Esc, "abort" when it was closed any other way. Confirming and
// cancelling only hide it, so the caller can read the answer and the members
// before the dialog goes away.
class TagDialog : public QDialog {
    Q_OBJECT
public:
    QString tag() const { return tag_; }

    void accept() override {
        if (!canAccept()) return;
        tag_.clear();
        hide();
    }
    void reject() override {
        tag_ = QStringLiteral("cancel");
        hide();
    }

protected:
    using QDialog::QDialog;
    // For a dialog whose only answers are OK and Cancel: a close from elsewhere
    // (the window manager, the program's shutdown), and a dialog never answered,
    // count as Cancel. Call from the constructor.
    void closeMeansCancel() { tag_ = closeTag_ = QStringLiteral("cancel"); }
    // Whether the confirming button may end the dialog now (it may be disabled).
    virtual bool canAccept() const { return true; }
    void closeEvent(QCloseEvent* e) override {
        if (isVisible()) tag_ = closeTag_;
        e->accept();
    }

private:
    QString tag_ = QStringLiteral("abort");
    QString closeTag_ = QStringLiteral("abort");
};

}  // namespace app
