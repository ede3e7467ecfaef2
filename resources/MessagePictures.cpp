/*
 * Paints three message pictures in code, so no image files are loaded. Each function takes a
 * cleared image of fixed size, opens an antialiased painter on it and lays its shapes from back to
 * front.
 */
#include "resources/MessagePictures.h"

#include <QPainter>
#include <QPainterPath>

namespace resources {

namespace {
QImage transparentImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size has uninitialised pixels, so without this fill the area around the
    // shapes would show random data.
    image.fill(Qt::transparent);
    return image;
}
}  // namespace

QImage WarningPicture() {
    QImage image = transparentImage(31, 28);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(15.5, 1.0);
    triangle.lineTo(30.0, 26.5);
    triangle.lineTo(1.0, 26.5);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(120, 90, 0), 1.2));
    p.setBrush(QColor(255, 214, 0));
    p.drawPath(triangle);
    // The outline pen is dropped here, or the bar and the dot would also get the triangle's brown
    // edge.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(14.0, 8.5, 3.0, 11.0), 1.2, 1.2);
    p.drawEllipse(QRectF(13.9, 21.0, 3.2, 3.2));
    return image;
}

QImage ErrorPicture() {
    QImage image = transparentImage(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(130, 0, 0), 1.0));
    p.setBrush(QColor(214, 30, 30));
    p.drawEllipse(QRectF(1, 1, 30, 30));
    p.setPen(QPen(Qt::white, 3.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.5, 10.5), QPointF(21.5, 21.5));
    p.drawLine(QPointF(21.5, 10.5), QPointF(10.5, 21.5));
    return image;
}

QImage QuestionPicture() {
    QImage image = transparentImage(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 60, 150), 1));
    p.setBrush(QColor(40, 100, 210));
    p.drawEllipse(QRectF(1, 1, 30, 30));
    QFont font(QStringLiteral("Liberation Sans"));
    // A pixel size keeps the glyph in proportion to the 32-pixel disc, whatever the resolution in
    // dots per inch.
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}

}  // namespace resources
