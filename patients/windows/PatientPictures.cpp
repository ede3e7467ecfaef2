/*
 * Paints small icons with QPainter onto transparent square images, so no picture files are needed.
 * The person figure is shared by the sex icons and the new-patient picture, which shifts it to
 * make room for a plus.
 */
#include "patients/windows/PatientPictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace PatientPictures {

namespace {

QImage blank(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be filled before anything is drawn over it.
    image.fill(Qt::transparent);
    return image;
}

// offset moves head and body together; unshifted, the figure covers x 2 to 14 and y 1 to 15.
void drawPerson(QPainter& p, const QColor& colour, QPointF offset = {}) {
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    p.drawEllipse(QRectF(5, 1, 6, 6).translated(offset));
    QPainterPath body;
    body.moveTo(QPointF(2, 15) + offset);
    body.quadTo(QPointF(2, 8) + offset, QPointF(8, 8) + offset);
    body.quadTo(QPointF(14, 8) + offset, QPointF(14, 15) + offset);
    body.closeSubpath();
    p.drawPath(body);
}

}  // namespace

QImage sexIcon(bool male) {
    QImage image = blank(16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawPerson(p, male ? QColor(70, 110, 200) : QColor(215, 95, 140));
    return image;
}

// An unknown key gives a fully transparent picture.
QImage toolbarPicture(const QString& key) {
    QImage image = blank(16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (key == QLatin1String("search")) {
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.drawEllipse(QRectF(2, 2, 8, 8));
        // The rim, of radius 4 around (6, 6), passes near (8.8, 8.8), so the handle starts right
        // at it.
        p.drawLine(QPointF(9, 9), QPointF(14, 14));
    } else if (key == QLatin1String("edit")) {
        p.setPen(QPen(QColor(150, 100, 30), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 13), QPointF(12, 4));
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.drawLine(QPointF(1, 15), QPointF(4, 14));
    } else if (key == QLatin1String("delete")) {
        p.setPen(QPen(QColor(200, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 3), QPointF(13, 13));
        p.drawLine(QPointF(13, 3), QPointF(3, 13));
    } else if (key == QLatin1String("newpatient")) {
        // Two to the left puts the head's right edge at 9, where the plus begins.
        drawPerson(p, QColor(70, 140, 90), QPointF(-2, 0));
        p.setPen(QPen(QColor(20, 120, 20), 2));
        p.drawLine(QPointF(12, 2), QPointF(12, 8));
        p.drawLine(QPointF(9, 5), QPointF(15, 5));
    }
    return image;
}


}  // namespace PatientPictures
