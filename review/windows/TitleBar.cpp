#include "review/windows/TitleBar.h"

#include "core/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QToolButton>

namespace {

int px(int twips) { return app::TwipsToPixels(twips); }

// The two pictures of the button: 0 a chevron pointing down, 1 one pointing up.
QIcon pictureOf(int which) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    if (which == 0) p.drawPolyline(QPolygonF({QPointF(3, 5), QPointF(8, 11), QPointF(13, 5)}));
    else p.drawPolyline(QPolygonF({QPointF(3, 11), QPointF(8, 5), QPointF(13, 11)}));
    return QIcon(pm);
}

}  // namespace

TitleBar::TitleBar(QWidget* parent) : QWidget(parent) {
    cmdExpand = new QToolButton(this);
    cmdExpand->setObjectName("cmdExpand");
    cmdExpand->setAutoRaise(false);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName("lblTitle");
    lblTitle->setAttribute(Qt::WA_TranslucentBackground);
    cmdExpand->setIcon(pictureOf(0));
    connect(cmdExpand, &QToolButton::clicked, this, &TitleBar::cmdExpand_Click);
    layoutParts();
}

QString TitleBar::Caption() const { return lblTitle->text(); }

void TitleBar::setCaption(const QString& caption) {
    lblTitle->setText(caption);
    lblTitle->adjustSize();
    applyExpandedState();
    layoutParts();
}

QFont TitleBar::Font() const { return lblTitle->font(); }

void TitleBar::setFont(const QFont& font) {
    lblTitle->setFont(font);
    lblTitle->adjustSize();
    layoutParts();
}

void TitleBar::setExpanded(bool expanded) {
    expanded_ = expanded;
    if (shownOnce_) applyExpandedState();
    layoutParts();
}

void TitleBar::setButtonSize(int twips) {
    buttonSize_ = twips;
    layoutParts();
}

void TitleBar::setButtonAlign(int align) {
    buttonAlign_ = align;
    layoutParts();
}

int TitleBar::CurrentHeight() const {
    const bool taken = takeFullHeight();
    return expanded_ && taken ? fullHeight_ : buttonRect_.height();
}

// The full height is the first height the bar is given. A bar placed while its
// window is hidden hears of its size only when it first shows, and its window
// may have folded it by then; so the height is also taken when first asked for.
bool TitleBar::takeFullHeight() const {
    if (!fullHeightTaken_ && testAttribute(Qt::WA_Resized)) {
        fullHeight_ = app::PixelsToTwips(height());
        fullHeightTaken_ = true;
    }
    return fullHeightTaken_;
}

void TitleBar::cmdExpand_Click() {
    expanded_ = !expanded_;
    applyExpandedState();
    emit Expand(expanded_);
}

void TitleBar::applyExpandedState() {
    showHeldControls(expanded_);
    if (!takeFullHeight()) return;
    picture_ = expanded_ == expandReversed_ ? 1 : 0;
    cmdExpand->setIcon(pictureOf(picture_));
    resize(width(), px(CurrentHeight()));
}

void TitleBar::resizeEvent(QResizeEvent*) {
    takeFullHeight();
    layoutParts();
}

void TitleBar::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (shownOnce_) return;
    shownOnce_ = true;
    showHeldControls(expanded_);
    // A bar stored collapsed opens collapsed; the picture changes only with the state.
    if (takeFullHeight()) resize(width(), px(CurrentHeight()));
}

// The controls a folded bar holds lie beyond its edge, out of sight but not
// out of Tab's reach: hidden, Tab and their shortcuts pass them by. Keys that
// were in them go to the bar's button, where the person folded it. Unfolded,
// the controls the fold hid come back, in their Tab order.
void TitleBar::showHeldControls(bool shown) {
    if (shown) {
        for (const QPointer<QWidget>& control : folded_)
            if (control) control->show();
        folded_.clear();
        return;
    }
    const QWidget* keys = QApplication::focusWidget();
    if (keys && keys != cmdExpand && isAncestorOf(keys)) cmdExpand->setFocus(Qt::OtherFocusReason);
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control == cmdExpand || control == lblTitle || control->isWindow() || control->isHidden()) continue;
        control->hide();
        folded_.emplace_back(control);
    }
}

void TitleBar::layoutParts() {
    const int inner = app::PixelsToTwips(width());
    const int button = buttonSize_;
    const QSize caption = lblTitle->sizeHint();
    const int captionW = app::PixelsToTwips(caption.width());
    const int captionH = app::PixelsToTwips(caption.height());
    int captionTop = 0, buttonTop = 0;
    if (captionH > button) buttonTop = (captionH - button) / 2;
    else captionTop = (button - captionH) / 2;
    int buttonLeft = 0, captionLeft = 0, ruleEnd = 0;
    if (buttonAlign_ == 0) {
        captionLeft = buttonLeft + button + 120;
        ruleEnd = inner - 30;
    } else {
        buttonLeft = inner - button - 120;
        ruleEnd = inner - button - 150;
    }
    const int ruleStart = captionLeft + captionW + 120;
    const int ruleY = buttonTop + button / 2;
    buttonRect_ = QRect(buttonLeft, buttonTop, button, button);
    captionRect_ = QRect(captionLeft, captionTop, captionW, captionH);
    rules_[0] = QLine(ruleStart, ruleY, ruleEnd, ruleY);
    rules_[1] = QLine(ruleStart + 15, ruleY + 15, ruleEnd - 15, ruleY + 15);
    cmdExpand->setGeometry(px(buttonLeft), px(buttonTop), px(button), px(button));
    lblTitle->setGeometry(px(captionLeft), px(captionTop), caption.width(), caption.height());
    update();
}

void TitleBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor colours[2] = {palette().color(QPalette::Light), palette().color(QPalette::Dark)};
    for (int i = 0; i < 2; ++i) {
        p.setPen(colours[i]);
        const QLine& l = rules_[i];
        p.drawLine(px(l.x1()), px(l.y1()), px(l.x2()), px(l.y2()));
    }
}
