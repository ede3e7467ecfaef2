#include "widgets/frmMessage.h"

#include "core/Twips.h"
#include "widgets/AppServices.h"
#include "widgets/LocaleFont.h"
#include "widgets/WindowLayout.h"

#include <QLabel>

frmMessage::frmMessage(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName("frmMessage");
    app::setFixedSizeTwips(this, 5340, 900);
    // A thin frame stands in for the fixed dialog border of a window without a title bar.
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("frmMessage { border: 1px solid palette(dark); }"));
    lblMsg = app::makeControl<QLabel>(this, "lblMsg");
    app::placeAt(lblMsg, 240, 360);
    lblMsg->setTextFormat(Qt::PlainText);
    app::ApplyLocaleFont(this);
}

void frmMessage::ShowText(const QString& text) {
    lblMsg->setText(text);
    lblMsg->adjustSize();
    const int border = frameGeometry().width() - width();
    setFixedWidth(lblMsg->width() + border + app::TwipsToPixels(480));
    if (!app::ShowOnTopNow(this, !shown_)) return;  // unloaded while it was put on the screen
    shown_ = true;
}
