#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <span>
#include <vector>

class QImage;
class QPaintDevice;
class QPainter;

namespace charting {

enum class FillStyle { Solid, Transparent };
enum class DrawStyle { Solid, Dot };

// One text the canvas printed, for callers that need to know where labels went
// (hover read-outs, tests).
struct PrintedText {
    QString text;
    QPointF at;       // top-left corner in scale units
    double size = 0;  // points
    bool bold = false;
    int angle = 0;    // degrees, counter-clockwise
    QColor colour;
};

// A drawing surface that behaves like a picture box: it keeps a font, fore and
// fill colours, fill style, draw width and style, and draws lines, boxes,
// circles, points, text placed by its top-left corner, polygons and pictures in
// its own scale units. The scale is the device's pixels unless another scale
// is given, which then stretches over the target; so the lines and boxes of a
// chart drawn for a 640 x 240 picture land the same on a widget, an image or a
// printer page. Texts do not stretch: a font's size is in points whatever the
// scale, printed at the device's resolution (a screen picture has 96 pixels
// an inch). Coordinates snap to whole device pixels with halves to even, and a
// line leaves its end point unpainted, as the charts were laid out for.
class Canvas {
public:
    explicit Canvas(QPaintDevice* device);
    Canvas(QPaintDevice* device, double scaleWidth, double scaleHeight);
    // Draws through a painter the caller owns (a printer page), into target
    // (device coordinates), which the scale stretches over.
    Canvas(QPainter& painter, const QRectF& target, double scaleWidth, double scaleHeight);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    double scaleWidth() const { return scaleWidth_; }
    double scaleHeight() const { return scaleHeight_; }

    void setFontName(const QString& face);
    QString fontName() const { return face_; }
    void setFontSize(double points);
    double fontSize() const { return points_; }
    void setFontBold(bool bold);
    bool fontBold() const { return bold_; }

    void setForeColor(const QColor& c) { fore_ = c; }
    QColor foreColor() const { return fore_; }
    void setFillColor(const QColor& c) { fill_ = c; }
    QColor fillColor() const { return fill_; }
    void setFillStyle(FillStyle s) { fillStyle_ = s; }
    FillStyle fillStyle() const { return fillStyle_; }
    void setDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }
    int drawWidth() const { return drawWidth_; }
    // A printer counts its draw width in its own dots, whatever the scale;
    // a picture counts it in scale units, so it stretches with the picture.
    void setDrawWidthInDeviceDots(bool dots) { widthInDots_ = dots; }
    void setDrawStyle(DrawStyle s) { drawStyle_ = s; }
    DrawStyle drawStyle() const { return drawStyle_; }

    // Paints the whole surface in one colour.
    void clear(const QColor& background);
    // A line in the fore colour (or the one given); the end point stays unpainted.
    void line(QPointF from, QPointF to);
    void line(QPointF from, QPointF to, const QColor& colour);
    // A box between two corners (both included), outlined in the fore colour
    // (or the one given), filled with the fill colour when the fill style is solid.
    void box(QPointF a, QPointF b);
    void box(QPointF a, QPointF b, const QColor& outline);
    // A box filled in one colour, outline included.
    void filledBox(QPointF a, QPointF b, const QColor& colour);
    // A circle, outlined and filled like a box.
    void circle(QPointF centre, double radius);
    void circle(QPointF centre, double radius, const QColor& outline);
    // A point as wide as the draw width.
    void point(QPointF at);
    // Text with its top-left corner at (x, y), in the fore colour.
    void print(double x, double y, const QString& text);
    // Text in the given face and size (points), at an angle counter-clockwise,
    // starting at (x, y): at 90 degrees it reads upwards from (x, y) and its
    // glyphs lie right of x. Bold when the canvas font is bold; the canvas
    // font is in use again afterwards.
    void printRotated(int angle, const QString& face, double points, double x, double y,
                      const QString& text);
    double textWidth(const QString& text) const;
    double textHeight(const QString& text) const;
    // The text as far as it fits in width (scale units), cut with an ellipsis
    // where it would pass; whole when it fits.
    QString elidedText(const QString& text, double width) const;
    // A polygon outlined in the fore colour; filled with the fill colour unless
    // fill is Transparent, which leaves its inside as it was.
    void polygon(std::span<const QPointF> corners, FillStyle fill = FillStyle::Solid);
    // The picture stretched over target; andBlend combines its colours with
    // what is there by a bitwise AND (white leaves the surface unchanged).
    void paintPicture(const QImage& picture, const QRectF& target, bool andBlend);

    // Whether one unit is one device pixel, drawn with no transform and no
    // clipping: what is drawn on another such canvas and set down here at a
    // whole-pixel offset then gives the pixels drawing it here would.
    bool drawsWholePixels() const;
    // The picture's pixels set down unscaled with its top-left corner at the
    // point, over what is there by their alpha.
    void setDown(const QImage& picture, QPoint at);

    // Every text printed from now on is also appended to log (nullptr: none).
    void setTextLog(std::vector<PrintedText>* log) { log_ = log; }

    QPainter& painter() { return *painter_; }

private:
    void init(double scaleWidth, double scaleHeight, const QRectF& target);
    QPoint toDevice(QPointF p) const;
    QRect deviceArea(QPointF a, QPointF b) const;
    double deviceWidth() const;
    void applyPen(const QColor& colour, bool dotted);
    void applyBrush();
    QFont deviceFont(const QString& face, double points, bool bold) const;
    void drawText(const QFont& font, QPointF at, int angle, const QString& text);
    void logText(const QString& text, QPointF at, double points, int angle);

    std::unique_ptr<QPainter> ownPainter_;
    QPainter* painter_ = nullptr;
    double scaleWidth_ = 0, scaleHeight_ = 0;
    QPointF origin_;
    double sx_ = 1, sy_ = 1;
    double dotsPerScreenPixel_ = 1;  // the device's dots to a pixel of a 96-dpi screen

    QString face_;
    double points_ = 8.25;
    bool bold_ = false;
    QFont font_;
    QColor fore_ = Qt::black;
    QColor fill_ = Qt::black;
    FillStyle fillStyle_ = FillStyle::Transparent;
    int drawWidth_ = 1;
    DrawStyle drawStyle_ = DrawStyle::Solid;
    bool widthInDots_ = false;
    std::vector<PrintedText>* log_ = nullptr;
};

// Prints text at an angle (degrees, counter-clockwise) in the given face and
// size, starting at (x, y), with the surface's colour and weight; the
// surface's own font is in use again afterwards.
inline void PrintRotatedText(int angle, Canvas& surface, const QString& face, double size,
                             int x, int y, const QString& text) {
    surface.printRotated(angle, face, size, x, y, text);
}

}  // namespace charting
