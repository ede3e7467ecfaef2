/*
 * Draws the toolbar's pictures as vector shapes, with one function per button. ToolbarImage checks
 * the index, prepares a transparent image, picks the colour pair for the normal or hot state and
 * calls the function found in a table. The drawing functions use fixed coordinates on a 24-unit
 * square and do not scale, so ToolbarImageSize and their numbers must change together. Each sets
 * the pens and brushes it needs, as the painter arrives with its defaults.
 */
#include "resources/ToolbarPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>

namespace resources {

namespace {

// The two colours every toolbar picture is drawn with; the hot set is brighter.
struct Ink {
    QColor line;
    QColor fill;
};

void drawMeasure(QPainter& p, const Ink& ink) {  // an eye
    QPainterPath lid;
    lid.moveTo(2, 12);
    // A quadratic curve reaches only halfway to its control point, so the lids peak at y = 7 and y
    // = 17, not at 2 and 22. The iris of radius 4.6 around y = 12 therefore fits between them.
    lid.quadTo(12, 2, 22, 12);
    lid.quadTo(12, 22, 2, 12);
    p.setPen(QPen(ink.line, 1.6));
    p.setBrush(Qt::white);
    p.drawPath(lid);
    p.setBrush(ink.fill);
    p.drawEllipse(QPointF(12, 12), 4.6, 4.6);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(12, 12), 2.0, 2.0);
}

void drawOpen(QPainter& p, const Ink& ink) {  // a folder with a patient card
    p.setPen(QPen(ink.line, 1.4));
    p.setBrush(QColor(240, 200, 90));
    QPainterPath folder;
    folder.moveTo(2, 6);
    folder.lineTo(9, 6);
    folder.lineTo(11, 8);
    folder.lineTo(22, 8);
    folder.lineTo(22, 20);
    folder.lineTo(2, 20);
    folder.closeSubpath();
    p.drawPath(folder);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 10.5, 12, 7));
    p.setBrush(ink.fill);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(9.5, 13), 1.6, 1.6);
    p.drawRect(QRectF(12.5, 12, 4, 1.2));
    p.drawRect(QRectF(12.5, 14.5, 4, 1.2));
}

void drawPrint(QPainter& p, const Ink& ink) {  // a printer
    p.setPen(QPen(ink.line, 1.4));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 2.5, 11, 7));
    p.setBrush(ink.fill);
    p.drawRoundedRect(QRectF(2.5, 9.5, 19, 8), 2, 2);
    // The lower sheet is painted after the body so that it covers the body's edge and seems to
    // come out of it, while the upper sheet is painted before and is partly hidden.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 14.5, 11, 7));
    p.setPen(QPen(ink.line, 1.0));
    p.drawLine(QPointF(8.5, 17), QPointF(15.5, 17));
    p.drawLine(QPointF(8.5, 19), QPointF(13.5, 19));
}

void drawExport(QPainter& p, const Ink& ink) {  // a sheet with an arrow leaving it
    p.setPen(QPen(ink.line, 1.4));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 3.5, 12, 17));
    p.setPen(QPen(ink.line, 1.0));
    for (int row = 0; row < 4; ++row) p.drawLine(QPointF(5, 7.5 + row * 3.5), QPointF(12, 7.5 + row * 3.5));
    // The arrow comes last, so it lies over the sheet and its text lines. Both head strokes end at
    // the shaft's tip (21, 12), and the round caps merge them there.
    p.setPen(QPen(ink.fill, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(10, 12), QPointF(21, 12));
    p.drawLine(QPointF(17, 8), QPointF(21, 12));
    p.drawLine(QPointF(17, 16), QPointF(21, 12));
}

void drawDemoPuff(QPainter& p, const Ink& ink) {  // a nozzle blowing air
    p.setPen(QPen(ink.line, 1.4));
    p.setBrush(ink.fill);
    QPainterPath nozzle;
    nozzle.moveTo(2, 8);
    nozzle.lineTo(9, 10);
    nozzle.lineTo(9, 14);
    nozzle.lineTo(2, 16);
    nozzle.closeSubpath();
    p.drawPath(nozzle);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink.line, 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int arc = 0; arc < 3; ++arc) {
        // The radii are 4, 7.5 and 11 around the nozzle's mouth at (9, 12). The widest arc reaches
        // x = 20 and so stays inside the picture.
        const double r = 4.0 + arc * 3.5;
        p.drawArc(QRectF(9 - r, 12 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
}

void drawTools(QPainter& p, const Ink& ink) {  // a gear wheel
    QPainterPath gear;
    const int teeth = 8;
    // Each tooth takes two passes, an even one at the outer radius and an odd one at the inner.
    // Every pass covers 22.5 degrees: i = 0 runs from -11.25 to 11.25 at radius 10.5, and i = 1
    // goes on to 33.75 at radius 7.8. The line from one pass's end to the next one's start forms
    // the flank.
    for (int i = 0; i < teeth * 2; ++i) {
        const double r = (i % 2 == 0) ? 10.5 : 7.8;
        const double a0 = (i - 0.5) * M_PI / teeth;
        const double a1 = (i + 0.5) * M_PI / teeth;
        const QPointF p0(12 + r * std::cos(a0), 12 + r * std::sin(a0));
        const QPointF p1(12 + r * std::cos(a1), 12 + r * std::sin(a1));
        if (i == 0) gear.moveTo(p0); else gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    gear.addEllipse(QPointF(12, 12), 3.2, 3.2);
    // With the odd-even rule the inner circle counts as outside, which leaves a see-through hub
    // instead of a filled one.
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(QPen(ink.line, 1.2));
    p.setBrush(ink.fill);
    p.drawPath(gear);
}

void drawAbout(QPainter& p, const Ink& ink) {  // an "i" in a disc
    p.setPen(QPen(ink.line, 1.4));
    p.setBrush(ink.fill);
    p.drawEllipse(QRectF(2, 2, 20, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 7.5), 1.8, 1.8);
    p.drawRoundedRect(QRectF(10.4, 10.5, 3.2, 8.5), 1, 1);
}

using Drawer = void (*)(QPainter&, const Ink&);
// The order must match the image numbers in the header, since ToolbarImage looks up entry index -
// 1. The array has a fixed size, so an entry left out would be a null pointer and not a compile
// error.
constexpr std::array<Drawer, ToolbarImageCount> drawers = {
    drawMeasure, drawOpen, drawPrint, drawExport, drawDemoPuff, drawTools, drawAbout};

}  // namespace

QImage ToolbarImage(int index, bool hot) {
    // Indexes start at 1, so this check also keeps index - 1 from going below zero before the cast
    // to size_t.
    if (index < 1 || index > ToolbarImageCount) return {};
    QImage image(ToolbarImageSize, ToolbarImageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Ink ink = hot ? Ink{QColor(10, 70, 140), QColor(40, 150, 240)}
                        : Ink{QColor(40, 60, 85), QColor(60, 110, 160)};
    drawers[static_cast<size_t>(index - 1)](p, ink);
    return image;
}

}  // namespace resources
