/*
 * Turns drawing calls given in scale units into QPainter calls on whole device pixels. The
 * constructors feed init, which fixes the origin, the two scale factors and the dots per screen
 * pixel; shapes and pictures then go through toDevice, while text metrics are divided by the same
 * factors to come back in scale units. Pen and brush are set anew from the canvas's own fields
 * before outlined shapes are drawn, so callers may change colours and styles between calls. Fonts
 * follow the device's resolution instead of the scale and are rebuilt whenever face, size or
 * weight changes.
 */
#include "charting/Canvas.h"

#include "core/Numbers.h"
#include "charting/FontFaces.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace charting {

using app::RoundHalfEvenToInt;

namespace {

// The resolution the screen pictures are laid out for: 15 twips a pixel.
constexpr double ScreenDpi = 96;

// The rectangle between two corners, both included.
QRect inclusiveRect(QPoint a, QPoint b) {
    // QRect built from two points counts both as inside, so corners at x 2 and 5 give a width of
    // 4.
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QPointF lowCorner(QPointF a, QPointF b) { return {std::min(a.x(), b.x()), std::min(a.y(), b.y())}; }
QPointF highCorner(QPointF a, QPointF b) { return {std::max(a.x(), b.x()), std::max(a.y(), b.y())}; }

}  // namespace

// painter_ can be taken from ownPainter_ here because the header declares ownPainter_ first, and
// members are initialised in declaration order.
Canvas::Canvas(QPaintDevice* device)
    : ownPainter_(std::make_unique<QPainter>(device)), painter_(ownPainter_.get()) {
    init(device->width(), device->height(), QRectF(0, 0, device->width(), device->height()));
}

Canvas::Canvas(QPaintDevice* device, double scaleWidth, double scaleHeight)
    : ownPainter_(std::make_unique<QPainter>(device)), painter_(ownPainter_.get()) {
    init(scaleWidth, scaleHeight, QRectF(0, 0, device->width(), device->height()));
}

// ownPainter_ stays empty, so the caller's painter must outlive the canvas; init changes its
// render hints and does not put them back.
Canvas::Canvas(QPainter& painter, const QRectF& target, double scaleWidth, double scaleHeight)
    : painter_(&painter) {
    init(scaleWidth, scaleHeight, target);
}

// Defined here because the header only forward-declares QPainter, and unique_ptr needs the
// complete type to delete it.
Canvas::~Canvas() = default;

void Canvas::init(double scaleWidth, double scaleHeight, const QRectF& target) {
    // A zero or negative scale becomes 1, which keeps the divisions below defined.
    scaleWidth_ = scaleWidth > 0 ? scaleWidth : 1;
    scaleHeight_ = scaleHeight > 0 ? scaleHeight : 1;
    origin_ = target.topLeft();
    sx_ = target.width() / scaleWidth_;
    sy_ = target.height() / scaleHeight_;
    const int dpi = painter_->device()->logicalDpiY();
    // Must be set before deviceFont runs below. A 600 dpi page gives 600 / 96 = 6.25 dots to a
    // screen pixel.
    dotsPerScreenPixel_ = dpi > 0 ? dpi / ScreenDpi : 1;
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    face_ = "Arial";
    font_ = deviceFont(face_, points_, bold_);
}

void Canvas::setFontName(const QString& face) {
    face_ = face;
    font_ = deviceFont(face_, points_, bold_);
}

void Canvas::setFontSize(double points) {
    points_ = points;
    font_ = deviceFont(face_, points_, bold_);
}

void Canvas::setFontBold(bool bold) {
    bold_ = bold;
    font_ = deviceFont(face_, points_, bold_);
}

// A font's size is in points whatever scale the picture is drawn in: a
// picture in twips shows its texts as tall as one in pixels, and a page
// (whose dots are finer) as tall as the same points on paper.
QFont Canvas::deviceFont(const QString& face, double points, bool bold) const {
    QFont font(ResolveFontFace(face));
    // Sized in device pixels, with sx_ and sy_ left out: a height of 11 screen pixels at 6.25 dots
    // each is 68.75, so 69. The minimum of 1 is there because Qt rejects a pixel size of zero.
    font.setPixelSize(std::max(1, RoundHalfEvenToInt(FontPixelHeight(points) * dotsPerScreenPixel_)));
    font.setBold(bold);
    return font;
}

QPoint Canvas::toDevice(QPointF p) const {
    return QPoint(RoundHalfEvenToInt(origin_.x() + p.x() * sx_),
                  RoundHalfEvenToInt(origin_.y() + p.y() * sy_));
}

double Canvas::deviceWidth() const {
    // In device dots the width is taken as it stands; otherwise it grows with the horizontal scale
    // and never falls below one pixel.
    if (widthInDots_) return drawWidth_;
    return std::max(1, RoundHalfEvenToInt(drawWidth_ * sx_));
}

void Canvas::applyPen(const QColor& colour, bool dotted) {
    const double width = deviceWidth();
    // Dotted lines exist only one pixel wide; wider ones come out solid.
    const bool dots = dotted && drawWidth_ == 1;
    QPen pen(colour, width, dots ? Qt::DotLine : Qt::SolidLine,
             width > 1 ? Qt::RoundCap : Qt::SquareCap, Qt::MiterJoin);
    painter_->setPen(pen);
    // Clears any earlier brush, so a caller that wants a filled shape must set its brush after
    // this call.
    painter_->setBrush(Qt::NoBrush);
}

void Canvas::applyBrush() {
    if (fillStyle_ == FillStyle::Solid) painter_->setBrush(fill_);
    else painter_->setBrush(Qt::NoBrush);
}

void Canvas::clear(const QColor& background) {
    const QPoint a = toDevice({0, 0});
    const QPoint b = toDevice({scaleWidth_, scaleHeight_});
    // The far corner is one past the last pixel: a 640-wide surface at scale 1 fills columns 0 to
    // 639.
    painter_->fillRect(QRect(a, b - QPoint(1, 1)), background);
}

void Canvas::line(QPointF from, QPointF to) { line(from, to, fore_); }

void Canvas::line(QPointF from, QPointF to, const QColor& colour) {
    const QPoint a = toDevice(from);
    const QPoint b = toDevice(to);
    // Both ends on the same pixel draw nothing, since that pixel is the end point.
    if (a == b) return;
    applyPen(colour, drawStyle_ == DrawStyle::Dot);
    if (deviceWidth() > 1) {
        painter_->drawLine(a, b);
        return;
    }
    // One pixel wide: stop one step short so the end point stays unpainted.
    const int dx = b.x() - a.x(), dy = b.y() - a.y();
    // n is the number of steps along the longer axis. From (0,0) to (10,5) it is 10, and the line
    // ends at (9,4), as 4.5 rounds to the even 4.
    const int n = std::max(std::abs(dx), std::abs(dy));
    if (n == 1) {
        painter_->drawPoint(a);
        return;
    }
    const QPoint end(a.x() + RoundHalfEvenToInt(dx * double(n - 1) / n),
                     a.y() + RoundHalfEvenToInt(dy * double(n - 1) / n));
    painter_->drawLine(a, end);
}

void Canvas::box(QPointF a, QPointF b) { box(a, b, fore_); }

QRect Canvas::deviceArea(QPointF a, QPointF b) const {
    // Each unit covers its own patch of device pixels, so a box on a scaled
    // canvas covers whole units, the last one included.
    const QPoint lo = toDevice(lowCorner(a, b));
    // The extra unit is added before scaling. At scale 2 from origin 0, units 3 to 5 give 6 and
    // 12, so pixels 6 to 11 are covered, two for each unit.
    const QPoint hi = toDevice(highCorner(a, b) + QPointF(1, 1));
    return QRect(lo, hi - QPoint(1, 1));
}

void Canvas::box(QPointF a, QPointF b, const QColor& outline) {
    const QRect r = inclusiveRect(toDevice(a), toDevice(b));
    // The fill goes down first so that the outline stays visible on top of it.
    if (fillStyle_ == FillStyle::Solid) painter_->fillRect(deviceArea(a, b), fill_);
    applyPen(outline, drawStyle_ == DrawStyle::Dot);
    // drawRect strokes one pixel beyond the given width and height, so the size is cut by one to
    // end the outline on the far corner.
    painter_->drawRect(QRect(r.topLeft(), r.size() - QSize(1, 1)));
}

void Canvas::filledBox(QPointF a, QPointF b, const QColor& colour) {
    painter_->fillRect(deviceArea(a, b), colour);
}

void Canvas::circle(QPointF centre, double radius) { circle(centre, radius, fore_); }

void Canvas::circle(QPointF centre, double radius, const QColor& outline) {
    applyPen(outline, drawStyle_ == DrawStyle::Dot);
    applyBrush();
    // The horizontal scale serves both axes, so the shape stays round even where sx_ and sy_
    // differ.
    const double r = radius * sx_;
    painter_->drawEllipse(QPointF(toDevice(centre)), r, r);
}

void Canvas::point(QPointF at) {
    QPen pen(fore_, deviceWidth(), Qt::SolidLine, Qt::RoundCap);
    painter_->setPen(pen);
    painter_->drawPoint(toDevice(at));
}

void Canvas::drawText(const QFont& font, QPointF at, int angle, const QString& text) {
    painter_->save();
    painter_->setFont(font);
    painter_->setPen(fore_);
    painter_->translate(toDevice(at));
    // Qt turns clockwise for positive angles, hence the minus sign. The origin was moved first, so
    // the text turns about its top-left corner.
    if (angle != 0) painter_->rotate(-angle);
    // Qt places text by its baseline; going down by the ascent puts the top of the text at the
    // requested point.
    painter_->drawText(QPointF(0, QFontMetricsF(font, painter_->device()).ascent()), text);
    painter_->restore();
}

void Canvas::logText(const QString& text, QPointF at, double points, int angle) {
    // The position is logged in scale units as the caller gave it, before any snapping to pixels.
    if (log_) log_->push_back({text, at, points, bold_, angle, fore_});
}

void Canvas::print(double x, double y, const QString& text) {
    if (text.isEmpty()) return;
    drawText(font_, {x, y}, 0, text);
    logText(text, {x, y}, points_, 0);
}

void Canvas::printRotated(int angle, const QString& face, double points, double x, double y,
                          const QString& text) {
    if (text.isEmpty()) return;
    drawText(deviceFont(face, points, bold_), {x, y}, angle, text);
    logText(text, {x, y}, points, angle);
}

double Canvas::textWidth(const QString& text) const {
    // Measured in device pixels and converted back: 60 pixels at scale 2 are 30 units.
    return QFontMetricsF(font_, painter_->device()).horizontalAdvance(text) / sx_;
}

double Canvas::textHeight(const QString& text) const {
    // Each line break adds a line, and an empty text still counts as one line high.
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    return lines * QFontMetricsF(font_, painter_->device()).height() / sy_;
}

QString Canvas::elidedText(const QString& text, double width) const {
    return QFontMetricsF(font_, painter_->device()).elidedText(text, Qt::ElideRight, width * sx_);
}

void Canvas::polygon(std::span<const QPointF> corners, FillStyle fill) {
    QPolygon device;
    for (const QPointF& p : corners) device << toDevice(p);
    // The outline is solid whatever the draw style, and the fill follows the argument, not the
    // canvas's fill style.
    applyPen(fore_, false);
    if (fill == FillStyle::Solid) painter_->setBrush(fill_);
    painter_->drawPolygon(device);
}

bool Canvas::drawsWholePixels() const {
    // The scale factors are compared exactly, so even a slight stretch answers false.
    return sx_ == 1 && sy_ == 1 && origin_.isNull() && painter_->transform().type() == QTransform::TxNone &&
           !painter_->hasClipping() && painter_->device()->devicePixelRatio() == 1;
}

void Canvas::setDown(const QImage& picture, QPoint at) { painter_->drawImage(toDevice(at), picture); }

void Canvas::paintPicture(const QImage& picture, const QRectF& target, bool andBlend) {
    const QRect r(toDevice(target.topLeft()), toDevice(target.bottomRight()) - QPoint(1, 1));
    painter_->save();
    if (andBlend && painter_->paintEngine()->hasFeature(QPaintEngine::RasterOpModes)) {
        // Save and restore around this keep the changed composition mode from reaching later
        // drawing.
        painter_->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter_->drawImage(r, picture.convertToFormat(QImage::Format_RGB32));
    } else if (andBlend) {
        // Devices without raster operations (printers): white drops out instead.
        QImage masked = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < masked.height(); ++y)
            for (int x = 0; x < masked.width(); ++x)
                if ((masked.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) masked.setPixel(x, y, 0);
        painter_->drawImage(r, masked);
    } else {
        painter_->drawImage(r, picture);
    }
    painter_->restore();
}

}  // namespace charting
