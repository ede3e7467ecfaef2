#pragma once

#include <QDialog>
#include <QPointer>

class QPushButton;
namespace charting { class UpDownControl; }

namespace touchui {

// The touch pop-up that steps a spin control of another window: two large
// arrow keys, one step each press within the control's range, and a close key
// (Enter and Esc press it). The value stays as stepped; there is no cancel.
class frmUpDown : public QDialog {
    Q_OBJECT
public:
    explicit frmUpDown(QWidget* parent = nullptr);

    // The control to step; places the pop-up beside it (left of it near the
    // right edge of the screen, above it near the bottom).
    void setUpDownControl(charting::UpDownControl* control);

private:
    void cmdUp_Click();
    void cmdDown_Click();
    void reject() override { accept(); }  // Esc is the close key too
    void closeEvent(QCloseEvent* e) override;

    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDown = nullptr;
    QPushButton* cmdClose = nullptr;
    QPointer<charting::UpDownControl> updUpDownCtl_;
};

// Places a pop-up beside a control on the control's screen.
void PlaceBeside(QWidget* popup, QWidget* control, int leftOffset);

}  // namespace touchui
