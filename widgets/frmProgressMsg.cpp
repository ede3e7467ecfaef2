/*
 * Shows a status window whose bar moves on a timer and measures no real progress. The timer runs
 * from construction until the window is closed, independently of ShowText, which only changes the
 * text and brings the window up.
 */
#include "widgets/frmProgressMsg.h"

#include "core/Prompts.h"
#include "widgets/AppServices.h"
#include "widgets/LocaleFont.h"
#include "widgets/WindowLayout.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

frmProgressMsg::frmProgressMsg(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmProgressMsg");
    app::setFixedSizeTwips(this, 5445, 975);
    lblMsg = app::makeControl<QLabel>(this, "lblMsg");
    app::placeAt(lblMsg, 120, 120);
    lblMsg->setTextFormat(Qt::PlainText);
    prgBar = app::makeControl<QProgressBar>(this, "prgBar");
    app::place(prgBar, 120, 480, 5205, 375);
    // Eleven positions at 100 ms each: ten ticks take the bar from 0 to 10, the eleventh puts it
    // back to 0, about 1.1 seconds a round.
    prgBar->setRange(0, 10);
    prgBar->setValue(0);
    prgBar->setTextVisible(false);
    tmrProgress = app::makeControl<QTimer>(this, "tmrProgress");
    tmrProgress->setInterval(100);
    connect(tmrProgress, &QTimer::timeout, this, &frmProgressMsg::tmrProgress_Timer);
    tmrProgress->start();
    app::ApplyLocaleFont(this);
}

void frmProgressMsg::ShowText(const QString& text) {
    setWindowTitle(app::ApplicationTitle);
    lblMsg->setText(text);
    lblMsg->adjustSize();
    // On false, leave without touching a member, since the window may be gone. Otherwise shown_ is
    // set, so later texts do not centre it again.
    if (!app::ShowOnTopNow(this, !shown_)) return;  // unloaded while it was put on the screen
    shown_ = true;
}

void frmProgressMsg::tmrProgress_Timer() {
    if (prgBar->value() < prgBar->maximum())
        prgBar->setValue(prgBar->value() + 1);
    else
        prgBar->setValue(prgBar->minimum());
}

void frmProgressMsg::closeEvent(QCloseEvent* e) {
    tmrProgress->stop();
    e->accept();
}
