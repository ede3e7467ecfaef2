/*
 * Draws report pages on an image in memory and lets a test ask where each item went. The
 * constructor opens the painter on the image, builds the page on the painter and the frame on the
 * page. Tests print through frame, and the lookups then filter the page's log, which runs across
 * all pages, so a position means little without the item's page number.
 */
#pragma once

#include "reports/PageFrame.h"
#include "reports/ReportPage.h"

#include <QImage>
#include <QPainter>

#include <memory>
#include <optional>
#include <vector>

namespace reports_tests {

// A page of a given printable size in twips drawn on an image at 96 dpi
// (15 twips a pixel), whose log tells where everything went.
struct RecordedPage {
    RecordedPage(double widthTwips, double heightTwips, reports::ReportSetup setup = {},
                 reports::ReportFrame::Header header = reports::ReportFrame::Header::Patient)
        : image(int(widthTwips / 15) + 1, int(heightTwips / 15) + 1, QImage::Format_RGB32) {
        image.fill(Qt::white);
        painter.begin(&image);
        page = std::make_unique<reports::ReportPage>(painter, nullptr, QSizeF(widthTwips, heightTwips),
                                                     widthTwips < heightTwips, 96, 96);
        frame = std::make_unique<reports::ReportFrame>(*page, std::move(setup), header);
    }
    // Runs before the members are destroyed, so painting ends while the image still exists.
    ~RecordedPage() { painter.end(); }

    // Every text item equal to text, in order.
    std::vector<reports::PageItem> texts(const QString& text) const {
        std::vector<reports::PageItem> found;
        for (const auto& item : page->items())
            if (item.kind == reports::PageItem::Kind::Text && item.text == text) found.push_back(item);
        return found;
    }
    // Gives the first match only, or nullopt when there is none, so callers check it before use.
    // Text that repeats on later pages needs texts().
    std::optional<reports::PageItem> text(const QString& text) const {
        const auto found = texts(text);
        return found.empty() ? std::nullopt : std::optional(found.front());
    }
    std::vector<reports::PageItem> items(reports::PageItem::Kind kind) const {
        std::vector<reports::PageItem> found;
        for (const auto& item : page->items())
            if (item.kind == kind) found.push_back(item);
        return found;
    }
    std::vector<reports::PageItem> textsStartingWith(const QString& prefix) const {
        std::vector<reports::PageItem> found;
        for (const auto& item : page->items())
            if (item.kind == reports::PageItem::Kind::Text && item.text.startsWith(prefix)) found.push_back(item);
        return found;
    }

    // Members are destroyed from the last to the first: frame, page, painter, then the image that
    // was painted on. Keep this order, since each one is built on those above it.
    QImage image;
    QPainter painter;
    std::unique_ptr<reports::ReportPage> page;
    std::unique_ptr<reports::ReportFrame> frame;
};

}  // namespace reports_tests
