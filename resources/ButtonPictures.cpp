#include "resources/ButtonPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace resources {

namespace {
QPainterPath triangle(QPointF a, QPointF b, QPointF c) {
    QPainterPath path(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    return path;
}
}  // namespace

QImage EditPicture(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn lying along x in a 16-unit square, then turned up by 45 degrees.
    p.scale(size / 16.0, size / 16.0);
    p.translate(8, 8);
    p.rotate(-45);
    p.setPen(QPen(QColor(120, 60, 10), 1.0));
    p.setBrush(QColor(220, 115, 5));  // the painted body
    p.drawRect(QRectF(-4.5, -3, 9, 6));
    p.setBrush(QColor(120, 135, 160));  // the metal band
    p.drawRect(QRectF(4.5, -3, 1.5, 6));
    p.setBrush(QColor(215, 80, 100));  // the eraser
    p.drawRoundedRect(QRectF(6, -3, 2.2, 6), 0.8, 0.8);
    p.setBrush(QColor(235, 200, 150));  // the sharpened wood
    p.drawPath(triangle({-4.5, -3}, {-9.5, 0}, {-4.5, 3}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 70));  // the lead
    p.drawPath(triangle({-7.5, -1.2}, {-9.5, 0}, {-7.5, 1.2}));
    return image;
}

}  // namespace resources
