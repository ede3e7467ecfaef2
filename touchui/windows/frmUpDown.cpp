/*
 * Builds a small key panel whose arrow keys change the value of a control in another window. The
 * constructor wires the keys, and they do nothing until setUpDownControl names the control. The
 * control is held by a QPointer, which turns null when the control is deleted, so both click
 * handlers test it before each step.
 */
#include "touchui/windows/frmUpDown.h"

#include "charting/windows/UpDownControl.h"
#include "touchui/Placement.h"
#include "touchui/windows/TouchPictures.h"
#include "widgets/WindowLayout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>

namespace touchui {

frmUpDown::frmUpDown(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmUpDown");
    setWindowTitle(QStringLiteral("Keyboard"));
    app::setFixedSizeTwips(this, 2280, 1560);
    QWidget* picLayer = MakeKeyPanel(this, QStringLiteral("picLayer"), 2280, 1560);
    auto key = [picLayer](const char* name, int left, int top, const QIcon& picture) {
        auto* b = app::makeControl<QPushButton>(picLayer, QString::fromLatin1(name));
        app::place(b, left, top, 600, 600);
        b->setIcon(picture);
        // Half the key's own size, so the key has to be placed before this.
        b->setIconSize(b->size() / 2);
        // An auto-default button becomes the dialog's default while it has the focus: Enter would
        // then step the value again instead of closing.
        b->setAutoDefault(false);
        return b;
    };
    cmdUp = key("cmdUp", 120, 120, ArrowPicture(true));
    cmdDown = key("cmdDown", 120, 840, ArrowPicture(false));
    cmdClose = key("cmdClose", 1560, 840, CloseKeyPicture());
    cmdClose->setDefault(true);
    connect(cmdUp, &QPushButton::clicked, this, &frmUpDown::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmUpDown::cmdDown_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

void frmUpDown::setUpDownControl(charting::UpDownControl* control) {
    updUpDownCtl_ = control;
    if (control) PlaceBeside(this, control, 0);
}

void frmUpDown::cmdUp_Click() {
    // At the maximum the click does nothing; the value does not wrap round.
    if (updUpDownCtl_ && updUpDownCtl_->value() < updUpDownCtl_->maximum())
        updUpDownCtl_->setValue(updUpDownCtl_->value() + 1);
}

void frmUpDown::cmdDown_Click() {
    if (updUpDownCtl_ && updUpDownCtl_->value() > updUpDownCtl_->minimum())
        updUpDownCtl_->setValue(updUpDownCtl_->value() - 1);
}

// No close box: only the close key ends it.
void frmUpDown::closeEvent(QCloseEvent* e) {
    // Spontaneous means asked for by the window system; a close() from the program goes through.
    if (e->spontaneous()) e->ignore();
    else e->accept();
}

void PlaceBeside(QWidget* popup, QWidget* control, int leftOffset) {
    QScreen* screen = control->screen() ? control->screen() : QApplication::primaryScreen();
    const QRect area(control->mapToGlobal(QPoint(0, 0)), control->size());
    popup->move(BesidePosition(screen->availableGeometry(), area, popup->frameGeometry().size(), leftOffset));
}

}  // namespace touchui
