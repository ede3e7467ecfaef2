#pragma once

#include "charting/KeptFont.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace reports {

// What a report put on paper, in twips, for tests and for the page count.
struct PageItem {
    enum class Kind { Text, Picture, Line, Box, NewPage };
    Kind kind = Kind::Text;
    int page = 1;
    QRectF rect;      // text: top-left; picture and box: place and size; line: from, to
    QString text;
    double size = 0;  // points
    bool bold = false;
    QColor colour;
};

// The printer object the reports draw on: a page laid out in twips (1440 an
// inch, 567 a centimetre) from the top-left corner of the printable area, with
// a print position, a font and colours, lines, boxes, pictures and page
// breaks. Text is placed by its top-left corner. Everything drawn is also
// logged, so tests can read where it went.
class ReportPage {
public:
    // painter is active on device; printable is the printable area's size in
    // twips and dpi the device's resolution. device may be null (an image
    // page in tests), where a new page only counts.
    ReportPage(QPainter& painter, QPagedPaintDevice* device, QSizeF printable, bool portrait,
               double dpiX, double dpiY);
    ~ReportPage();
    ReportPage(const ReportPage&) = delete;
    ReportPage& operator=(const ReportPage&) = delete;

    double ScaleWidth() const { return width_; }
    double ScaleHeight() const { return height_; }
    // The paper stands upright (its width less than its height).
    bool isPortrait() const { return portrait_; }
    int Page() const { return page_; }

    void setFont(const QString& face, double points, bool bold);
    void setFontSize(double points);
    void setFontBold(bool bold);
    QString fontName() const;
    double fontSize() const;
    bool fontBold() const;
    // The font as it is now, put back when the object leaves scope.
    charting::KeptFont keptFont() { return charting::KeptFont(*canvas_); }
    void setForeColor(const QColor& colour);
    QColor foreColor() const;
    void setDrawWidth(int width);  // the device's own dots (a printer's, not the screen's)
    int drawWidth() const;

    double CurrentX = 0;
    double CurrentY = 0;
    // Prints at the print position; with a line end the position moves to the
    // start of the next text line, without one it moves right past the text.
    void print(const QString& text, bool lineEnd = true);
    void printAt(double x, double y, const QString& text, bool lineEnd = true);
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;
    // The text cut with an ellipsis where it would be wider than width.
    QString ElidedText(const QString& text, double width) const;

    void line(double x1, double y1, double x2, double y2, const QColor& colour);
    void box(double x1, double y1, double x2, double y2, const QColor& colour, bool filled);
    void circle(double cx, double cy, double radius, const QColor& colour);
    // The outline of a triangle standing in the box from (x1, y1) to (x2, y2):
    // its apex in the middle of the top edge, its base along the bottom.
    void triangle(double x1, double y1, double x2, double y2, const QColor& colour);
    void PaintPicture(const QImage& picture, double x, double y, double width, double height);
    void NewPage();

    const std::vector<PageItem>& items() const { return items_; }

private:
    void log(PageItem::Kind kind, const QRectF& rect, const QString& text = {});

    QPainter& painter_;
    QPagedPaintDevice* device_;
    double width_, height_;
    bool portrait_;
    int page_ = 1;
    std::unique_ptr<charting::Canvas> canvas_;
    std::vector<PageItem> items_;
};

}  // namespace reports
