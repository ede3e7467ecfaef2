#include "widgets/MessageBoxWindow.h"

#include "core/FormRegistry.h"
#include "core/Prompts.h"
#include "core/SysInfo.h"
#include "widgets/LocaleFont.h"
#include "widgets/WindowLayout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

namespace app {

namespace {
constexpr int PanelHeight = 1455;
constexpr int MessageLeft = 720, MessageTop = 120, MessageWidth = 3735, MessageHeight = 1215;
}  // namespace

MessageBoxWindow::MessageBoxWindow(const QString& name, int width, int height,
                                   const QImage& picture, QRect pictureTwips, FormRegistry& forms,
                                   Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      prompts_(prompts) {
    setObjectName(name);
    setWindowTitle(QStringLiteral("Message"));
    setFixedSizeTwips(this, width, height);

    picTop = makeControl<QWidget>(this, "picTop");
    picTop->setGeometry(0, 0, TwipsToPixels(width), TwipsToPixels(PanelHeight));
    PaintMessagePanel(picTop);

    imgMsg = makeControl<QLabel>(picTop, "imgMsg");
    place(imgMsg, pictureTwips.x(), pictureTwips.y(), pictureTwips.width(), pictureTwips.height());
    imgMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgMsg->setPixmap(QPixmap::fromImage(picture));

    lblMsg = makeControl<QLabel>(picTop, "lblMsg");
    place(lblMsg, MessageLeft, MessageTop, MessageWidth, MessageHeight);
    lblMsg->setWordWrap(true);
    lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMsg->setTextFormat(Qt::PlainText);
    ApplyLocaleFont(this);
    forms.add(this);
}

void PaintMessagePanel(QWidget* panel) {
    // Current systems paint the panel in the window colour; older ones kept the
    // button face of the dialog.
    if (SysInfo::platformRecord().majorVersion <= 5) return;
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    panel->setPalette(palette);
}

void MessageBoxWindow::setMessage(const QString& text) { lblMsg->setText(text); }

QString MessageBoxWindow::message() const { return lblMsg->text(); }

bool MessageBoxWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) prompts_.beep();
    return QDialog::event(e);
}

void MessageBoxWindow::keyPressEvent(QKeyEvent* e) {
    // Neither box has a cancel or a default button: Esc is not a way out, and
    // Enter presses only a focused button (which handles the key itself), never
    // a button elsewhere while the check box has the focus.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace app
