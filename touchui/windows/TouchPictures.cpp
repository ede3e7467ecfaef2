/*
 * Draws the key icons at run time and makes the coloured panel that the keys sit on. Each picture
 * function hands `drawn` a lambda that adds only the shape, since `drawn` has already set up a
 * transparent 32 by 32 pixmap, antialiasing and a black pen two units wide.
 */
#include "touchui/windows/TouchPictures.h"

#include "widgets/WindowLayout.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace touchui {

namespace {
constexpr int Size = 32;

QIcon drawn(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    draw(p);
    return QIcon(pixmap);
}

// The base runs from x 4 to 28 with the tip at x 16. As y grows downwards, `top` is the smaller
// value whichever way the triangle points.
QPolygonF triangle(bool up, double top, double bottom) {
    if (up) return QPolygonF({QPointF(4, bottom), QPointF(Size - 4, bottom), QPointF(Size / 2.0, top)});
    return QPolygonF({QPointF(4, top), QPointF(Size - 4, top), QPointF(Size / 2.0, bottom)});
}
}  // namespace

QIcon CloseKeyPicture() {
    return drawn([](QPainter& p) {
        p.setBrush(Qt::black);
        p.drawRect(QRectF(4, 4, Size - 8, 4));
        p.drawPolygon(triangle(false, 12, Size - 4));
    });
}

QIcon ShiftKeyPicture() {
    return drawn([](QPainter& p) {
        // No brush is set, so only the outline shows. The shaft runs from x 11 to 21, centred
        // under the tip at 16.
        QPainterPath arrow;
        arrow.moveTo(Size / 2.0, 3);
        arrow.lineTo(Size - 4, 16);
        arrow.lineTo(Size - 11, 16);
        arrow.lineTo(Size - 11, Size - 4);
        arrow.lineTo(11, Size - 4);
        arrow.lineTo(11, 16);
        arrow.lineTo(4, 16);
        arrow.closeSubpath();
        p.drawPath(arrow);
    });
}

QIcon ArrowPicture(bool up) {
    return drawn([up](QPainter& p) {
        p.setBrush(Qt::black);
        p.drawPolygon(triangle(up, 7, Size - 7));
    });
}

QWidget* MakeKeyPanel(QWidget* window, const QString& name, int widthTwips, int heightTwips) {
    auto* panel = app::makeControl<QWidget>(window, name);
    app::place(panel, 0, 0, widthTwips, heightTwips);
    // Without this the panel would not paint the Window colour set below.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Dark));
    panel->setPalette(pal);
    return panel;
}

}  // namespace touchui
