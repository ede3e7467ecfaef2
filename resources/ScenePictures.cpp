/*
 * Paints the program's larger pictures at run time from a few shared pieces: a vertical gradient,
 * a set of nested arcs, a signal curve and a bold title. The public functions differ in size,
 * colours and placement, and paint from back to front, so the order of their calls decides what
 * covers what. The helpers leave their pen, brush and font set on the painter, so a caller must
 * choose its own before drawing further.
 */
#include "resources/ScenePictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace resources {

namespace {

// A smooth pressure-like hump with two sharp applanation peaks riding on it:
// the motif of the program's pictures.
QPainterPath signalPath(const QRectF& box) {
    // Both curves are sampled in the same loop but kept as separate paths, because each has to run
    // unbroken from left to right.
    QPainterPath hump;
    QPainterPath peaks;
    const int steps = 240;
    for (int i = 0; i <= steps; ++i) {
        // t runs from 0 at the left edge to 1 at the right, so the curve scales with any box. The
        // 240 steps give about four samples per 0.018 of width, enough to keep the narrow peaks
        // smooth.
        const double t = double(i) / steps;
        const double x = box.left() + t * box.width();
        // A Gaussian centred at t = 0.5. With the peaks at 0.38 and 0.64, one falls on each side
        // of its top.
        const double h = std::exp(-std::pow((t - 0.5) / 0.2, 2.0));
        const double p = std::exp(-std::pow((t - 0.38) / 0.018, 2.0)) +
                         0.8 * std::exp(-std::pow((t - 0.64) / 0.022, 2.0));
        // y grows downwards, so heights are taken off the bottom edge. In the box (60, 300, 892,
        // 220) the hump tops out at y = 520 - 121 = 399, while the first peak reaches almost y =
        // 300 near x = 399.
        const double yh = box.bottom() - h * box.height() * 0.55;
        const double yp = box.bottom() - p * box.height();
        if (i == 0) {
            hump.moveTo(x, yh);
            peaks.moveTo(x, yp);
        } else {
            hump.lineTo(x, yh);
            peaks.lineTo(x, yp);
        }
    }
    // addPath keeps the peaks as a subpath of their own, so no line is drawn from the hump's right
    // end back to the left edge.
    hump.addPath(peaks);
    return hump;
}

void paintBackdrop(QPainter& p, const QSize& size, QColor top, QColor bottom) {
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(QRect(QPoint(0, 0), size), g);
}

// A cornea seen from the side: nested arcs fading towards the edge.
void paintCornea(QPainter& p, QPointF centre, double radius, QColor colour) {
    p.setBrush(Qt::NoBrush);
    for (int ring = 0; ring < 5; ++ring) {
        QColor c = colour;
        // From the inner ring to the outer, the opacity falls from 0.28 to 0.08, the pen from 3.0
        // to 1.4 and the radius grows to 1.48 times the given one. A sixth ring would still have a
        // positive opacity, a seventh would not.
        c.setAlphaF(0.28 - ring * 0.05);
        p.setPen(QPen(c, 3.0 - ring * 0.4));
        const double r = radius + ring * radius * 0.12;
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc runs from 100 to 260 degrees, so it bulges to the left.
        p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 100 * 16, 160 * 16);
    }
}

void paintTitle(QPainter& p, const QRectF& box, int pixelSize, QColor colour) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setLetterSpacing(QFont::PercentageSpacing, 108);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Veltrano"));
}

}  // namespace

QImage BackgroundPicture() {
    QImage image(1012, 648, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintBackdrop(p, image.size(), QColor(34, 74, 110), QColor(12, 28, 48));
    QRadialGradient glow(QPointF(760, 250), 420);
    glow.setColorAt(0, QColor(90, 160, 200, 90));
    // The end colour is the same blue with zero alpha, so the glow fades out without an edge and
    // the backdrop shows unchanged beyond its radius.
    glow.setColorAt(1, QColor(90, 160, 200, 0));
    p.fillRect(image.rect(), glow);
    paintCornea(p, QPointF(880, 300), 300, QColor(170, 215, 240));
    p.setPen(QPen(QColor(140, 200, 235, 120), 2.5));
    p.drawPath(signalPath(QRectF(60, 300, 892, 220)));
    paintTitle(p, QRectF(64, 540, 600, 80), 56, QColor(220, 235, 245, 200));
    return image;
}

QImage SplashPicture() {
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintBackdrop(p, image.size(), QColor(20, 60, 96), QColor(6, 18, 34));
    paintCornea(p, QPointF(560, 200), 210, QColor(180, 220, 245));
    p.setPen(QPen(QColor(150, 210, 240, 170), 2.0));
    p.drawPath(signalPath(QRectF(40, 300, 560, 110)));
    paintTitle(p, QRectF(40, 110, 560, 100), 72, QColor(255, 255, 255));
    QFont sub(QStringLiteral("Liberation Sans"));
    sub.setPixelSize(18);
    p.setFont(sub);
    p.setPen(QColor(190, 215, 235));
    p.drawText(QRectF(44, 206, 560, 24), Qt::AlignLeft, QStringLiteral("Corneal response analysis"));
    return image;
}

QImage AboutLogo(const QSize& size) {
    // An empty or negative size is raised to at least 1 x 1, so there is an image for the painter
    // to open. Everything below is placed as a fraction of the resulting width and height.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    const double w = image.width(), h = image.height();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintBackdrop(p, image.size(), QColor(20, 60, 96), QColor(6, 18, 34));
    paintCornea(p, QPointF(w * 0.93, h * 0.62), h * 0.75, QColor(180, 220, 245));
    // The line thickens with the strip but stays at least one pixel: a height of 240 gives 2, and
    // 60 gives 1 instead of 0.5.
    p.setPen(QPen(QColor(150, 210, 240, 170), std::max(1.0, h / 120)));
    p.drawPath(signalPath(QRectF(w * 0.56, h * 0.3, w * 0.4, h * 0.55)));
    // The name and the line under it stand well inside the strip, so that a
    // strip of any height shows their letters whole.
    paintTitle(p, QRectF(w * 0.06, h * 0.12, w * 0.88, h * 0.5), static_cast<int>(std::lround(h * 0.36)),
               QColor(255, 255, 255));
    QFont sub(QStringLiteral("Liberation Sans"));
    // QFont needs a pixel size above zero, and a strip 4 pixels high would round 0.48 down to 0.
    sub.setPixelSize(std::max(1, static_cast<int>(std::lround(h * 0.12))));
    p.setFont(sub);
    p.setPen(QColor(190, 215, 235));
    p.drawText(QRectF(w * 0.06 + 2, h * 0.64, w * 0.88, h * 0.2), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Corneal response analysis"));
    return image;
}

QImage ProgramIcon() {
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(26, 24), 40);
    g.setColorAt(0, QColor(80, 150, 200));
    g.setColorAt(1, QColor(16, 44, 78));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(2, 2, 60, 60));
    p.setPen(QPen(QColor(230, 245, 255), 3.5));
    // The brush is still the disc's gradient, so whatever the curve encloses is filled with the
    // colours already behind it and only the line shows.
    p.drawPath(signalPath(QRectF(10, 18, 44, 30)));
    return image;
}

QImage ReportBanner() {
    QImage image(1350, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0, 70, 140);
    p.setPen(QPen(QColor(120, 160, 200), 4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(signalPath(QRectF(10, 12, 240, 96)));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(64);
    font.setBold(true);
    p.setFont(font);
    p.setPen(blue);
    p.drawText(QRectF(280, 0, 1060, 120), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VELTRANO"));
    p.fillRect(QRectF(280, 104, 1060, 6), blue);
    return image;
}

}  // namespace resources
