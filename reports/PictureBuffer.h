#pragma once

#include <QColor>
#include <QImage>

namespace reports {

class ReportPage;

// A print dialog's hidden graph buffer: sized in twips at twice the size the
// graph has on paper, drawn on in pixels of 15 twips, then pasted on the page
// at half its size.
class PictureBuffer {
public:
    // New size in twips; the picture is cleared in the background colour.
    void resize(int widthTwips, int heightTwips);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Size in pixels: the area the charts draw on.
    int ScaleWidth() const { return image_.width(); }
    int ScaleHeight() const { return image_.height(); }

    void setBackColor(const QColor& colour) { back_ = colour; }
    void clear();
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }

    // Pastes the picture with its top-left corner at (x, y) twips, half the
    // buffer's width and height (whole twips, remainder dropped).
    void pasteOn(ReportPage& page, double x, double y) const;

private:
    int width_ = 0, height_ = 0;
    QColor back_ = Qt::white;
    QImage image_;
};

}  // namespace reports
