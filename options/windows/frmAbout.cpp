#include "options/windows/frmAbout.h"

#include "core/LocaleFormats.h"
#include "core/Prompts.h"
#include "database/Schema.h"
#include "options/AboutText.h"
#include "resources/ScenePictures.h"
#include "widgets/LocaleFont.h"
#include "widgets/WindowLayout.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

using app::makeControl;
using app::place;

namespace options {

namespace {
QLabel* textLabel(QWidget* parent, const char* name, const QString& text, int l, int t, int w) {
    auto* label = makeControl<QLabel>(parent, QString::fromLatin1(name), text);
    place(label, l, t, w, 255);
    return label;
}
}  // namespace

QString frmAbout::WebAddress() { return QStringLiteral("https://www.tavistel.com"); }

frmAbout::frmAbout(app::Prompts& prompts, QWidget* parent, UrlOpener urlOpener)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), prompts_(prompts),
      urlOpener_(std::move(urlOpener)) {
    setObjectName("frmAbout");
    setWindowTitle(QStringLiteral("About Veltrano"));
    app::setFixedSizeTwips(this, 5865, 4515);
    picLogo = makeControl<QLabel>(this, "picLogo");
    place(picLogo, 120, 120, 5625, 1815);
    // Drawn for the control's own shape: a picture of another shape stretched
    // to fill it would lose its top and bottom.
    const qreal ratio = devicePixelRatioF();
    QPixmap logo = QPixmap::fromImage(resources::AboutLogo(picLogo->size() * ratio));
    logo.setDevicePixelRatio(ratio);
    picLogo->setPixmap(logo);
    picLogo->setAlignment(Qt::AlignCenter);
    lblVersion = textLabel(this, "lblVersion", {}, 120, 2010, 3600);
    textLabel(this, "lblCredit", QStringLiteral("Veltrano ocular response analysis"), 120, 2280, 3600);
    textLabel(this, "lblNotice", QStringLiteral("\u00a9 Tavistel. All rights reserved."), 120, 2550, 3000);
    lblWeb = textLabel(this, "lblWeb", WebAddress(), 3120, 2550, 2625);
    lblWeb->setStyleSheet(QStringLiteral("color: blue;"));
    lblWeb->setCursor(Qt::PointingHandCursor);
    lblWeb->installEventFilter(this);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    place(separator, 120, 2880, 5625, 30);
    auto* warning = makeControl<QPlainTextEdit>(this, "txtWarning");
    place(warning, 120, 3060, 3630, 1335);
    warning->setReadOnly(true);
    warning->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    warning->setPlainText(QStringLiteral(
        "Warning: this computer program is protected by copyright law and international treaties. "
        "Unauthorized reproduction or distribution of this program, or any portion of it, may result "
        "in severe civil and criminal penalties, and will be prosecuted to the maximum extent possible "
        "under the law."));
    warning->setBackgroundRole(QPalette::Window);
    cmdOK = makeControl<QPushButton>(this, "cmdOK", QStringLiteral("OK"));
    place(cmdOK, 4080, 3060, 1665, 435);
    cmdOK->setDefault(true);
    cmdSysInfo = makeControl<QPushButton>(this, "cmdSysInfo", QStringLiteral("&System Info..."));
    place(cmdSysInfo, 4080, 3600, 1665, 435);
    cmdSysInfo->setAutoDefault(false);
    // The keys start on OK, the button the box is answered with, not on the
    // warning before it; Tab goes on to System Info, then to the warning, to
    // scroll it.
    cmdOK->setFocus();
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
    app::ApplyLocaleFont(this);
    lblVersion->setText(VersionText(db::kProgramMajor, db::kProgramMinor, db::kProgramRevision,
                                    app::currentLocaleSettings().decimalSeparator));
}

// No program of the system is started from a path read out of a settings
// store: this system has no system-information program to offer.
void frmAbout::cmdSysInfo_Click() {
    prompts_.message(QStringLiteral("System Information is unavailable at this time."), app::MsgButtons::OK,
                     app::MsgIcon::Information);
}

// Only a web address is handed to the desktop; a failure shows nothing.
void frmAbout::lblWeb_Click() {
    const QUrl url(lblWeb->text());
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) return;
    if (urlOpener_) urlOpener_(url);
    else QDesktopServices::openUrl(url);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lblWeb && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        lblWeb_Click();
    return QDialog::eventFilter(watched, e);
}

// No close box: OK, Enter or Esc.
void frmAbout::closeEvent(QCloseEvent* e) {
    if (e->spontaneous()) e->ignore();
    else QDialog::closeEvent(e);
}

}  // namespace options
