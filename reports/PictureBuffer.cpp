/*
 * Sizes, clears and pastes an off-screen QImage, keeping its exact size in twips beside it for the
 * paste.
 */
#include "reports/PictureBuffer.h"

#include "core/Twips.h"
#include "reports/ReportPage.h"

#include <algorithm>

namespace reports {

void PictureBuffer::resize(int widthTwips, int heightTwips) {
    width_ = std::max(widthTwips, 0);
    height_ = std::max(heightTwips, 0);
    // At least one pixel each way, since a QImage of zero size is null.
    image_ = QImage(std::max(1, app::TwipsToPixels(width_)), std::max(1, app::TwipsToPixels(height_)),
                    QImage::Format_RGB32);
    clear();
}

void PictureBuffer::clear() { image_.fill(back_); }

void PictureBuffer::pasteOn(ReportPage& page, double x, double y) const {
    page.PaintPicture(image_, x, y, width_ / 2, height_ / 2);
}

}  // namespace reports
