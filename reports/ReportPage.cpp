/*
 * Draws a report page through a charting canvas while callers work in twips. Each drawing call
 * converts its coordinates to canvas units, draws, and then appends a PageItem with the twips it
 * was given, so the log does not depend on the device's resolution. Text runs from a print
 * position that print moves on and NewPage resets. Font, colour and line width live in the canvas
 * alone and are read back from it for measuring and logging.
 */
#include "reports/ReportPage.h"

#include "charting/Canvas.h"
#include "core/Twips.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace reports {

namespace {

// The canvas measures in screen pixels of 15 twips, the unit its fonts are
// sized for; the page measures in twips.
constexpr double Unit = app::TwipsPerPixel;
// Every point handed to the canvas must pass through here or be divided by Unit itself; raw twips
// would land 15 times too far out.
QPointF at(double x, double y) { return {x / Unit, y / Unit}; }

}  // namespace

ReportPage::ReportPage(QPainter& painter, QPagedPaintDevice* device, QSizeF printable, bool portrait,
                       double dpiX, double dpiY)
    : painter_(painter), device_(device), width_(printable.width()), height_(printable.height()),
      portrait_(portrait) {
    // The same area in two measures: device dots for the target, canvas units for the drawing. A
    // width of 11340 twips at 600 dpi is 11340 * 600 / 1440 = 4725 dots and 11340 / 15 = 756
    // units.
    const QRectF target(0, 0, width_ * dpiX / 1440.0, height_ * dpiY / 1440.0);
    canvas_ = std::make_unique<charting::Canvas>(painter_, target, width_ / Unit, height_ / Unit);
    canvas_->setFontName(QStringLiteral("Arial"));
    canvas_->setFontSize(10);
    canvas_->setDrawWidthInDeviceDots(true);
}

// Defined here, where Canvas.h is included, because destroying the unique_ptr needs the complete
// Canvas type.
ReportPage::~ReportPage() = default;

void ReportPage::setFont(const QString& face, double points, bool bold) {
    canvas_->setFontName(face);
    canvas_->setFontSize(points);
    canvas_->setFontBold(bold);
}
void ReportPage::setFontSize(double points) { canvas_->setFontSize(points); }
void ReportPage::setFontBold(bool bold) { canvas_->setFontBold(bold); }
QString ReportPage::fontName() const { return canvas_->fontName(); }
double ReportPage::fontSize() const { return canvas_->fontSize(); }
bool ReportPage::fontBold() const { return canvas_->fontBold(); }
void ReportPage::setForeColor(const QColor& colour) { canvas_->setForeColor(colour); }
QColor ReportPage::foreColor() const { return canvas_->foreColor(); }
void ReportPage::setDrawWidth(int width) { canvas_->setDrawWidth(width); }
int ReportPage::drawWidth() const { return canvas_->drawWidth(); }

void ReportPage::print(const QString& text, bool lineEnd) {
    // Empty text is neither drawn nor logged, but with a line end it still moves the position
    // down, which gives a blank line.
    if (!text.isEmpty()) {
        canvas_->print(CurrentX / Unit, CurrentY / Unit, text);
        log(PageItem::Kind::Text, QRectF(CurrentX, CurrentY, TextWidth(text), TextHeight(text)), text);
    }
    if (lineEnd) {
        // The next line starts at the left edge of the printable area, not at the x an earlier
        // printAt was given. The step is the height of "H", so it is the same for empty text.
        // Nothing here checks for the bottom of the page; callers break pages themselves.
        CurrentX = 0;
        CurrentY += TextHeight(QStringLiteral("H"));
    } else {
        CurrentX += TextWidth(text);
    }
}

void ReportPage::printAt(double x, double y, const QString& text, bool lineEnd) {
    CurrentX = x;
    CurrentY = y;
    print(text, lineEnd);
}

// Measured in the font set at the time of the call, so set the font before working out a centred
// position.
double ReportPage::TextWidth(const QString& text) const { return canvas_->textWidth(text) * Unit; }
double ReportPage::TextHeight(const QString& text) const { return canvas_->textHeight(text) * Unit; }
QString ReportPage::ElidedText(const QString& text, double width) const {
    return canvas_->elidedText(text, width / Unit);
}

void ReportPage::line(double x1, double y1, double x2, double y2, const QColor& colour) {
    canvas_->line(at(x1, y1), at(x2, y2), colour);
    log(PageItem::Kind::Line, QRectF(QPointF(x1, y1), QPointF(x2, y2)));
    // log fills in the canvas's fore colour, so the colour really drawn has to be written over it
    // afterwards. The other shapes do the same.
    items_.back().colour = colour;
}

void ReportPage::box(double x1, double y1, double x2, double y2, const QColor& colour, bool filled) {
    if (filled) canvas_->filledBox(at(x1, y1), at(x2, y2), colour);
    else canvas_->box(at(x1, y1), at(x2, y2), colour);
    log(PageItem::Kind::Box, QRectF(QPointF(x1, y1), QPointF(x2, y2)));
    items_.back().colour = colour;
}

void ReportPage::circle(double cx, double cy, double radius, const QColor& colour) {
    canvas_->circle(at(cx, cy), radius / Unit, colour);
    log(PageItem::Kind::Box, QRectF(cx - radius, cy - radius, 2 * radius, 2 * radius), QStringLiteral("circle"));
    items_.back().colour = colour;
}

void ReportPage::triangle(double x1, double y1, double x2, double y2, const QColor& colour) {
    const QColor fore = canvas_->foreColor();
    // polygon is given no colour of its own, so the fore colour is changed for this one call and
    // then put back for the text that follows.
    canvas_->setForeColor(colour);
    const QPointF corners[] = {at((x1 + x2) / 2, y1), at(x2, y2), at(x1, y2)};
    canvas_->polygon(corners, charting::FillStyle::Transparent);
    canvas_->setForeColor(fore);
    log(PageItem::Kind::Box, QRectF(QPointF(x1, y1), QPointF(x2, y2)), QStringLiteral("triangle"));
    items_.back().colour = colour;
}

void ReportPage::PaintPicture(const QImage& picture, double x, double y, double width, double height) {
    canvas_->paintPicture(picture, QRectF(at(x, y), at(x + width, y + height)), false);
    log(PageItem::Kind::Picture, QRectF(x, y, width, height));
}

void ReportPage::NewPage() {
    if (device_) device_->newPage();
    // Counted before the log call, so the NewPage item carries the number of the page it opens.
    // The canvas is not touched: font, colours and line width carry over to the new page.
    ++page_;
    CurrentX = 0;
    CurrentY = 0;
    log(PageItem::Kind::NewPage, {});
}

void ReportPage::log(PageItem::Kind kind, const QRectF& rect, const QString& text) {
    items_.push_back({kind, page_, rect, text, canvas_->fontSize(), canvas_->fontBold(), canvas_->foreColor()});
}

}  // namespace reports
