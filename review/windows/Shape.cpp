/*
 * Paints an outline whose geometry is worked out ahead of painting. Setters and size changes run
 * layoutOutline, which stores the box or the triangle's lines and asks for a repaint; paintEvent
 * then reads them. While the control is hidden nothing is laid out, and showing it makes up for
 * that.
 */
#include "review/windows/Shape.h"

#include "charting/ChartText.h"

#include <QPainter>

namespace {

constexpr std::int32_t SystemColour = static_cast<std::int32_t>(0x80000000u);
constexpr std::int32_t ButtonFace = SystemColour | 15;

}  // namespace

Shape::Shape(QWidget* parent) : QWidget(parent), borderColor_(ButtonFace), backColor_(ButtonFace) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

// Colours come through here too: they need no new geometry, but layoutOutline is what asks for the
// repaint.
template <typename T>
void Shape::setProperty(T& member, T value) {
    if (member == value) return;
    member = value;
    layoutOutline();
}

void Shape::setShape(int kind) { setProperty(shape_, kind); }
void Shape::setBorderWidth(int width) { setProperty(borderWidth_, width); }
void Shape::setBorderColor(std::int32_t colour) { setProperty(borderColor_, colour); }
void Shape::setBackColor(std::int32_t colour) { setProperty(backColor_, colour); }
void Shape::setBackStyle(int style) { setProperty(backStyle_, style); }

void Shape::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    shown_ = true;
    layoutOutline();
}

void Shape::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    shown_ = false;
}

void Shape::resizeEvent(QResizeEvent*) { layoutOutline(); }

void Shape::layoutOutline() {
    if (!shown_) return;
    ++layouts_;
    const int w = width(), h = height(), b = borderWidth_;
    if (shape_ == Triangle) {
        const QPoint leftBase(b / 2, h - b), rightBase(w - b, h - b), apex((w - b) / 2, b);
        lines_ = {QLine(leftBase, rightBase), QLine(leftBase, apex), QLine(apex, rightBase)};
        outline_ = QRect();
    } else {
        // Inset by half the pen so that the stroke stays inside: 100 by 60 with border 4 gives 96
        // by 56 at (2, 2).
        outline_ = QRect(b / 2, b / 2, w - b, h - b);
    }
    update();
}

QColor Shape::colourOf(std::int32_t value) const {
    // The top bit marks a system colour and the low byte picks the palette role, so ButtonFace
    // (15) gives Button.
    if (value & SystemColour) {
        switch (value & 0xFF) {
        case 8: return palette().color(QPalette::WindowText);
        case 15: return palette().color(QPalette::Button);
        default: return palette().color(QPalette::Window);
        }
    }
    return charting::ColourFromValue(value);
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (backStyle_ == 1) p.fillRect(rect(), colourOf(backColor_));
    QPen pen(colourOf(borderColor_), borderWidth_);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (shape_ == Triangle) {
        for (const QLine& l : lines_) p.drawLine(l);
        return;
    }
    QRect r = outline_;
    const int side = std::min(r.width(), r.height());
    // Squared just for painting, while outline_ stays as laid out: 96 by 56 at x 2 becomes 56 by
    // 56 at x 22.
    if (shape_ == Square || shape_ == Circle || shape_ == RoundedSquare)
        r = QRect(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side);
    switch (shape_) {
    case Oval:
    case Circle: p.drawEllipse(r); break;
    case RoundedRectangle:
    case RoundedSquare: p.drawRoundedRect(r, side / 8.0, side / 8.0); break;
    default: p.drawRect(r); break;
    }
}
