/*
 * Draws the start-up window and takes it away again. The constructor builds and centres it and
 * enters it in the form registry, by which CloseSplash and HideSplash find it by name from
 * anywhere. A click, the timer and CloseSplash all end in closeEvent, which removes the registry
 * entry and schedules the deletion.
 */
#include "app/frmSplash.h"

#include "core/FixedDecimals.h"
#include "core/FormRegistry.h"
#include "core/Numbers.h"
#include "widgets/DrawingUtils.h"
#include "widgets/LocaleFont.h"
#include "widgets/WindowLayout.h"
#include "resources/ScenePictures.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
// The minor number counts hundredths: 5 and 2 give 5 + 2 / 100.0 = 5.02.
constexpr int MajorVersion = 5, MinorVersion = 2, Revision = 0;
// In twips, 1440 to the inch: at 96 dpi, 15 to a pixel, this is 640 by 480 pixels.
constexpr int SplashWidth = 9600, SplashHeight = 7200;

QLabel* whiteLabel(QWidget* parent, const QString& name, int left, int top) {
    QLabel* label = app::makeControl<QLabel>(parent, name);
    app::placeAt(label, left, top);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}
}  // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("frmSplash");
    app::setFixedSizeTwips(this, SplashWidth, SplashHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
    lblVersion = whiteLabel(this, "lblVersion", 4110, 3840);
    lblVersion->setFont(QFont(QStringLiteral("MS Sans Serif"), 12));
    lblCopyright = whiteLabel(this, "lblCopyright", 1080, 6840);
    lblCopyright->setText(QStringLiteral("Copyright \u00A9 Tavistel. All rights reserved."));
    lblCopyright->adjustSize();
    tmrSplash = app::makeControl<QTimer>(this, "tmrSplash");
    tmrSplash->setInterval(2000);
    // Only prepared here; Main starts it after the main window is shown, so a slow load does not
    // use up the two seconds.
    tmrSplash->setSingleShot(true);
    connect(tmrSplash, &QTimer::timeout, this, &frmSplash::unloadSplash);

    // Load: locale font, kept on top, the version centred across the window.
    app::ApplyLocaleFont(this);
    app::SetTopMost(this);
    lblVersion->setText(VersionText());
    lblVersion->adjustSize();
    // Centred in twips: at 96 dpi a label 120 pixels wide is 1800 twips, so its left edge is (9600
    // - 1800) / 2 = 3900 twips, or 260 pixels.
    const int labelTwips = app::RoundHalfEvenToInt(app::PixelsToTwips(lblVersion->width()));
    lblVersion->move(app::TwipsToPixels((SplashWidth - labelTwips) / 2), lblVersion->y());
    app::forms().add(this);
}

QString frmSplash::VersionText() {
    const double version = MajorVersion + MinorVersion / 100.0;
    return QStringLiteral("Version: %1 Revision: %2")
        .arg(app::FixedText(version, 2, QLocale().decimalPoint()))
        .arg(Revision, 4, 10, QLatin1Char('0'));
}

// Unloaded at once (IsFormLoaded turns false), deleted once the handler returns.
void frmSplash::unloadSplash() { close(); }

void frmSplash::mousePressEvent(QMouseEvent*) { unloadSplash(); }

void frmSplash::closeEvent(QCloseEvent* e) {
    tmrSplash->stop();
    e->accept();
    // A second close event no longer finds this window registered, so the deletion is scheduled
    // once.
    if (app::forms().find<QWidget>(objectName()) == this) {
        app::forms().add(objectName(), nullptr);
        deleteLater();
    }
}

void frmSplash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Fetched at the first paint and kept for later ones.
    if (picture_.isNull()) picture_ = resources::SplashPicture();
    p.drawImage(rect(), picture_);
}

namespace app {
void CloseSplash() {
    if (auto* splash = forms().find<QWidget>(QStringLiteral("frmSplash"))) splash->close();
}

void HideSplash() {
    if (auto* splash = forms().find<QWidget>(QStringLiteral("frmSplash"))) splash->hide();
}
}  // namespace app
